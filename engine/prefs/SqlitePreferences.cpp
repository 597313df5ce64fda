#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/prefs/detail/FileLock.h"

// Contents: the statements and error helpers, the open database (Database: opening, moving a damaged
// file aside, writing), reading the saved values, then SqlitePreferences itself (open, reads, writes,
// batches).
namespace engine {
namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER or TEXT).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
// Savepoints of one name nest: each RELEASE or ROLLBACK TO acts on the innermost. The outermost one
// opens the transaction and its RELEASE commits it.
constexpr const char* kSavepoint = "SAVEPOINT batch";
constexpr const char* kRelease = "RELEASE batch";
constexpr const char* kRollbackTo = "ROLLBACK TO batch";
constexpr const char* kInMemoryNote = "; preferences are kept in memory for this run";

// Unusable: the file itself is bad (not a database, damaged, or laid out differently) and is moved
// aside. Failed: the file could not be reached (permissions, I/O, a foreign lock) and is left alone.
enum class OpenResult { Ok, Unusable, Failed };

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// sqlite3_bind_text takes a null pointer for SQL NULL, and an empty view may carry one.
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

int TextSize(std::string_view text) { return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size()); }

// Runs a statement that yields at most one text value (pragmas).
int QueryText(sqlite3* db, const char* sql, std::string* result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        *result = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Renames the file to the first free "<path>.corrupt-<N>" and carries its journal files along, so
// the moved copy stays whole and a stale journal never meets the fresh store. Returns the new name,
// or an empty string (with error set) when the file could not be moved.
std::string MoveAside(const std::string& path, std::string* error) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(path, target, ec);
        if (ec) {
            *error = ec.message();
            return {};
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::string side = path + suffix;
            if (!fs::exists(fs::symlink_status(side, ec))) continue;
            fs::rename(side, target + suffix, ec);
            if (ec) Log::Warning("Could not move '" + side + "' next to '" + target + "': " + ec.message());
        }
        return target;
    }
    *error = "no free name for the moved file";
    return {};
}

int LoadAll(sqlite3* db, MemoryPreferences& values, const std::string& path);

}  // namespace

struct SqlitePreferences::Database {
    detail::FileLock lock;  // declared first so it is released after the connection closes
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* savepoint = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_stmt* rollbackTo = nullptr;

    ~Database() { Close(); }

    void Close() {
        for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll, &savepoint, &release, &rollbackTo}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    // Opens or creates the file and loads every stored value into values.
    OpenResult Open(const std::string& path, MemoryPreferences& values, std::string* error);

    // Steps a bound write statement (one autocommit transaction) and makes it ready for reuse.
    // Returns false with lastError set when the write did not happen.
    bool Run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) lastError = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        // Bindings point at the caller's text (SQLITE_STATIC); drop them before it goes away.
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    std::string lastError;

private:
    OpenResult Fail(int rc, std::string* error) {
        *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }

    OpenResult Load(MemoryPreferences& values, const std::string& path, std::string* error);
};

OpenResult SqlitePreferences::Database::Open(const std::string& path, MemoryPreferences& values,
                                             std::string* error) {
    Close();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    // SQLite quietly falls back to reading when the file's permissions refuse writing.
    if (sqlite3_db_readonly(db, "main") == 1) {
        *error = "the file is read-only";
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db, 1000);

    // Nothing may write to the file until it is known to be a usable store, so a file moved aside
    // keeps its bytes. The check is the first read: a file that is no database fails here.
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (check != "ok") {
        *error = "damaged: " + check;
        return OpenResult::Unusable;
    }
    // A new, empty file takes WAL before its first write, and without syncing: it holds nothing a power
    // cut could cost (a torn new file is moved aside and made again), and the syncs of writing its first
    // page through a rollback journal were most of a first start's time. Making the table is then one
    // commit to the log.
    std::string pages;
    rc = QueryText(db, "PRAGMA page_count", &pages);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (pages == "0") {
        rc = sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, error);
    }
    // Writes only when the table is missing; a table of another layout then fails to prepare.
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    for (auto [sql, stmt] : {std::pair{kUpsert, &upsert}, {kDelete, &remove}, {kDeleteAll, &removeAll},
                             {kSavepoint, &savepoint}, {kRelease, &release}, {kRollbackTo, &rollbackTo}}) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc == SQLITE_ERROR) {
            *error = std::string("unexpected table layout: ") + sqlite3_errmsg(db);
            return OpenResult::Unusable;
        }
        if (rc != SQLITE_OK) return Fail(rc, error);
    }

    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (mode != "wal") Log::Warning("Preferences file '" + path + "' runs without WAL (journal mode " + mode + ")");
    // With WAL, NORMAL keeps every commit across a crash of the process; only power loss can drop the last ones.
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    return Load(values, path, error);
}

OpenResult SqlitePreferences::Database::Load(MemoryPreferences& values, const std::string& path,
                                             std::string* error) {
    const int rc = LoadAll(db, values, path);
    return rc == SQLITE_OK ? OpenResult::Ok : Fail(rc, error);
}

namespace {

// Reads every stored value of an open connection into values. Returns an SQLite result code.
int LoadAll(sqlite3* db, MemoryPreferences& values, const std::string& path) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(select, 1);
                if (value >= INT_MIN && value <= INT_MAX) {
                    values.SetInt(key, static_cast<int>(value));
                    continue;
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values.SetString(key, std::string_view(text ? text : "",
                                                       static_cast<size_t>(sqlite3_column_bytes(select, 1))));
                continue;
            }
            default: break;
        }
        Log::Warning("Preferences file '" + path + "': ignoring key '" + key +
                     "', whose value is neither a 32-bit integer nor text");
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the file's values without writing to it, its folder or its journals. Returns an SQLite code,
// with error set when it is not SQLITE_OK.
int ReadOnce(const std::string& path, int flags, MemoryPreferences& values, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        rc = LoadAll(db, values, path);
    }
    // A file with no table yet holds no values; that is not an error.
    if (rc == SQLITE_ERROR && db && std::string_view(sqlite3_errmsg(db)).starts_with("no such table")) rc = SQLITE_OK;
    if (rc != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        values.DeleteAll();
    }
    sqlite3_close(db);
    return rc;
}

// The saved values of a file this run must not write. A plain read-only open needs the WAL index
// ("-shm") to be writable; where it is not (a read-only folder), the file and its log are read from a
// private copy, which SQLite may recover freely.
bool ReadSavedValues(const std::string& path, MemoryPreferences& values, std::string* error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;  // nothing saved yet
    if (ReadOnce(path, SQLITE_OPEN_READONLY, values, error) == SQLITE_OK) return true;

    std::string pattern = (fs::temp_directory_path(ec) / "snack-prefs-copy-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        *error += std::string("; no folder for a copy: ") + std::strerror(errno);
        return false;
    }
    const fs::path copy = fs::path(pattern) / "prefs.db";
    bool ok = false;
    fs::copy_file(path, copy, ec);
    if (!ec && fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
    if (ec) {
        *error += "; could not copy it: " + ec.message();
    } else {
        std::string copyError;
        ok = ReadOnce(copy.string(), SQLITE_OPEN_READWRITE, values, &copyError) == SQLITE_OK;
        if (!ok) *error += "; reading a copy failed too: " + copyError;
    }
    fs::remove_all(pattern, ec);
    return ok;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        Log::Error(std::string("Preferences file path is empty") + kInMemoryNote);
        return;
    }
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("Cannot create folder '" + parent.string() + "' for preferences: " + ec.message() +
                       kInMemoryNote);
            return;
        }
    }

    // Only a plain file can be a store: reading a FIFO of that name would hold the game at start, and a
    // device or folder is no save. Nothing of it is read or moved.
    if (const fs::file_status st = fs::status(path_, ec); fs::exists(st) && !fs::is_regular_file(st)) {
        Log::Error("Preferences file '" + path_ + "' is not a regular file; starting from defaults, and progress will "
                   "not be saved this run");
        return;
    }

    auto database = std::make_unique<Database>();
    std::string error;
    switch (database->lock.Acquire(path_ + ".lock", &error)) {
        case detail::FileLock::Result::Acquired: break;
        case detail::FileLock::Result::HeldElsewhere:
            PlayOnSavedValues("is already in use by another instance of the game");
            return;
        case detail::FileLock::Result::Failed:
            PlayOnSavedValues("cannot be locked for writing (" + error + ")");
            return;
    }

    OpenResult result = database->Open(path_, values_, &error);
    if (result == OpenResult::Unusable) {
        database->Close();
        values_.DeleteAll();
        std::string moveError;
        std::string moved = MoveAside(path_, &moveError);
        if (moved.empty()) {
            Log::Error("Preferences file '" + path_ + "' cannot be read as a database (" + error +
                       ") and could not be moved aside: " + moveError + kInMemoryNote);
            return;
        }
        Log::Error("Preferences file '" + path_ + "' cannot be read as a database (" + error + "); moved it to '" +
                   moved + "' and starting from defaults");
        result = database->Open(path_, values_, &error);
    }
    if (result != OpenResult::Ok) {
        database.reset();  // closes the connection and lets go of the lock
        PlayOnSavedValues("cannot be opened for writing (" + error + ")");
        return;
    }
    db_ = std::move(database);
}

void SqlitePreferences::PlayOnSavedValues(const std::string& why) {
    values_.DeleteAll();
    std::string readError;
    if (!ReadSavedValues(path_, values_, &readError)) {
        Log::Error("Preferences file '" + path_ + "' " + why + ", and its saved values cannot be read (" +
                   readError + "); starting from defaults, and progress will not be saved this run");
        return;
    }
    const size_t count = values_.entries().size();
    Log::Error("Preferences file '" + path_ + "' " + why + ": playing on its " + std::to_string(count) +
               " saved values, but progress will not be saved this run");
}

SqlitePreferences::~SqlitePreferences() = default;

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return values_.GetString(key, defaultValue);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return values_.HasKey(key); }

void SqlitePreferences::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    if (!db_) return;
    sqlite3_bind_text(db_->upsert, 1, TextData(key), TextSize(key), SQLITE_STATIC);
    sqlite3_bind_int(db_->upsert, 2, value);
    if (!db_->Run(db_->upsert)) LogWriteError("store preference '" + std::string(key) + "'");
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    if (!db_) return;
    sqlite3_bind_text(db_->upsert, 1, TextData(key), TextSize(key), SQLITE_STATIC);
    sqlite3_bind_text(db_->upsert, 2, TextData(value), TextSize(value), SQLITE_STATIC);
    if (!db_->Run(db_->upsert)) LogWriteError("store preference '" + std::string(key) + "'");
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    values_.DeleteKey(key);
    if (!db_) return;
    sqlite3_bind_text(db_->remove, 1, TextData(key), TextSize(key), SQLITE_STATIC);
    if (!db_->Run(db_->remove)) LogWriteError("delete preference '" + std::string(key) + "'");
}

void SqlitePreferences::DeleteAll() {
    values_.DeleteAll();
    if (db_ && !db_->Run(db_->removeAll)) LogWriteError("delete every preference");
}

void SqlitePreferences::BeginBatch() {
    values_.BeginBatch();
    if (db_ && !db_->Run(db_->savepoint)) LogWriteError("begin a batch of preferences");
}

void SqlitePreferences::CommitBatch() {
    if (values_.batchDepth() == 0) {
        values_.CommitBatch();  // logs the misuse
        return;
    }
    values_.CommitBatch();
    if (db_ && !db_->Run(db_->release)) LogWriteError("commit a batch of preferences");
}

void SqlitePreferences::RollbackBatch() {
    if (values_.batchDepth() == 0) {
        values_.RollbackBatch();  // logs the misuse
        return;
    }
    values_.RollbackBatch();
    // ROLLBACK TO keeps the savepoint open; the RELEASE after it closes it with nothing left to write.
    if (db_ && (!db_->Run(db_->rollbackTo) || !db_->Run(db_->release))) LogWriteError("roll back a batch of preferences");
}

// The value stays in memory for this run, so the game carries on consistently. The file stops at its
// last whole state: writing on after a failure could save a later change without an earlier one (a
// purchase's piece without its payment).
void SqlitePreferences::LogWriteError(const std::string& what) {
    Log::Error("Could not " + what + " in '" + path_ + "': " + db_->lastError +
               "; progress will not be saved for the rest of this run");
    db_.reset();  // an open transaction is rolled back as the connection closes
}

}  // namespace engine
