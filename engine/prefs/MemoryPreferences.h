#pragma once
// Preferences kept in memory only: the store for tests and the fallback when no file can be used.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/prefs/IPreferences.h"

namespace engine {

class MemoryPreferences final : public IPreferences {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> entries() const override;
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;
    int batchDepth() const override { return static_cast<int>(depth_); }

    std::size_t count() const { return values_.size(); }

private:
    using Value = std::variant<int, std::string>;
    // Keys and their map nodes take pooled memory: a key stored for the first time in the middle of
    // play (a new profile's first tap) does not ask the heap.
    using Key = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
    // What a key held before a batch changed it (nothing: the key was absent).
    struct Undo {
        Key key;
        std::optional<Value> before;
    };

    // Called before every change of a key while a batch is open.
    void Remember(std::string_view key);

    std::map<Key, Value, std::less<>, PoolAllocator<std::pair<const Key, Value>>> values_;
    // One list per open batch, innermost at depth_ - 1. Lists past depth_ are kept empty with their room,
    // so a batch opened every payout records its changes without allocating.
    std::vector<std::vector<Undo>> undo_;
    std::size_t depth_ = 0;
};

}  // namespace engine
