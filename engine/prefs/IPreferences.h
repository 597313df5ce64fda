#pragma once
// Small persistent settings by key: 32-bit integers and strings, each read with a default.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A key holds either an int or a string; setting one kind replaces the other. Reading a key as
// the other kind, or a missing key, returns the default. Stores are used from one thread.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // True when the key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every stored key in key order, with its kind and value (for dumps and tools).
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string stringValue;
    };
    virtual std::vector<Entry> entries() const = 0;

    // Batches: the writes between BeginBatch and CommitBatch are kept together. A file store puts
    // them on disk in one transaction, so a process killed at any moment leaves either all of them
    // or none. Reads inside a batch already see its writes. RollbackBatch undoes the writes of the
    // innermost open batch, in memory too. Batches nest: an inner commit hands its writes to the
    // outer batch, and only the outermost commit makes them durable. Prefer PreferencesBatch,
    // which rolls back by itself when its scope is left without a commit.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
    virtual void RollbackBatch() = 0;
    // How many batches are open (0 outside any).
    virtual int batchDepth() const = 0;
};

}  // namespace engine
