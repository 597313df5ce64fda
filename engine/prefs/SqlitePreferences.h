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
// - when the file cannot be written (in use by another instance: an exclusive lock on "<path>.lock"
//   decides; a read-only file or folder; no lock can be taken), its saved values are read without
//   writing anything, isOpen() is false, and one error says that progress will not be saved: the
//   game plays on the saved values in memory;
// - when a write fails later (a full disk), one error says so and the file stays at its last whole
//   state for the rest of the run, while the values carry on in memory.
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
    int batchDepth() const override { return values_.batchDepth(); }

private:
    struct Database;  // connection, prepared statements and the lock; defined in the .cpp

    // After a failed write: logs once and stops writing to the file for this run.
    void LogWriteError(const std::string& what);
    // The file cannot be written this run: loads its saved values read-only and says so once.
    void PlayOnSavedValues(const std::string& why);

    std::string path_;
    MemoryPreferences values_;  // every value; mirrored to the file while it is open
    std::unique_ptr<Database> db_;
};

}  // namespace engine
