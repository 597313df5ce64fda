#pragma once
// BatchWatcher: a store in front of another that notes, for each write, whether a batch was open, and
// every outermost commit or rollback, so a test can see which writes were stored together.
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/IPreferences.h"

namespace testing_support {

class BatchWatcher final : public engine::IPreferences {
public:
    explicit BatchWatcher(engine::IPreferences& inner) : inner_(inner) {}
    int GetInt(std::string_view key, int defaultValue) const override { return inner_.GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override { Note(key), inner_.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { Note(key), inner_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override { Note(key), inner_.DeleteKey(key); }
    void DeleteAll() override { Note("*"), inner_.DeleteAll(); }
    std::vector<Entry> entries() const override { return inner_.entries(); }
    void BeginBatch() override { inner_.BeginBatch(); }
    void CommitBatch() override {
        if (inner_.batchDepth() == 1) log.push_back("commit");
        inner_.CommitBatch();
    }
    void RollbackBatch() override {
        if (inner_.batchDepth() == 1) log.push_back("rollback");
        inner_.RollbackBatch();
    }
    int batchDepth() const override { return inner_.batchDepth(); }

    std::vector<std::string> log;  // "KEY" for a write inside a batch, "KEY alone" outside

private:
    void Note(std::string_view key) { log.push_back(std::string(key) + (inner_.batchDepth() > 0 ? "" : " alone")); }
    engine::IPreferences& inner_;
};

}  // namespace testing_support
