#pragma once
// Saved progress in the browser: the same keys and values as the desktop's file store, kept in the
// page's localStorage under one item. localStorage writes are synchronous, so once a write or an
// outermost batch commit returns, the browser holds it (IndexedDB only offers asynchronous writes).
// Browser builds only.
#include <string>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/MemoryPreferences.h"

namespace engine {

class WebPreferences final : public IPreferences {
public:
    // Loads what the page saved under `storageKey` before. An unreadable item is kept under the first free
    // "<storageKey>.corrupt-<N>", with one error line, and replaced by an empty store.
    explicit WebPreferences(std::string storageKey);

    int GetInt(std::string_view key, int defaultValue = 0) const override { return values_.GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> entries() const override { return values_.entries(); }
    void BeginBatch() override { values_.BeginBatch(); }
    void CommitBatch() override;
    void RollbackBatch() override { values_.RollbackBatch(); }
    int batchDepth() const override { return values_.batchDepth(); }

private:
    void KeepDamaged(const char* text);
    // Writes the whole store to localStorage unless a batch is still open (its commit will).
    void SaveUnlessBatched();

    std::string storageKey_;
    MemoryPreferences values_;
};

}  // namespace engine
