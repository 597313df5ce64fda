#pragma once
// Preferences in an SQLite file. Every set outside a batch is committed at once in its own
// transaction, so a value survives the process being killed right after the call returns; the writes
// of a batch are committed together when the outermost batch commits.
#include <memory>
#include <string>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/MemoryPreferences.h"

namespace engine {

// Construct it with the file path; construction never fails outright:
// - missing parent folders are created;
// - a file that cannot be read as a preferences database is moved aside to "<path>.corrupt-<N>"
//   (never deleted), with an error log naming both files, and a fresh store starts from defaults;
// - when the file is in use by another instance (another object or process; an exclusive lock on
//   "<path>.lock" decides) or cannot be opened at all, an error is logged, isOpen() is false and
//   the object keeps values in memory for its lifetime, so the game still runs.
// Reads come from a copy loaded at open; the lock guarantees no one else changes the file meanwhile.
class SqlitePreferences final : public IPreferences {
public:
    explicit SqlitePreferences(std::string path);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // True while values are written to the file.
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<Entry> entries() const override { return values_.entries(); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;
    int BatchDepth() const override { return values_.BatchDepth(); }

private:
    struct Database;  // connection, prepared statements and the lock; defined in the .cpp

    void LogWriteError(const std::string& what) const;

    std::string path_;
    MemoryPreferences values_;  // every value; mirrored to the file while it is open
    std::unique_ptr<Database> db_;
};

}  // namespace engine
