// The file store: values across reopening, files it cannot use, and two users of one file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <random>

#include "engine/base/Log.h"
#include "engine/prefs/PreferencesBatch.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the SQLite-backed preferences store against real files in a temporary folder that each test
// gets fresh. Most tests write through one store inside an inner block, let its destructor release
// the file at the closing brace, and then open another store to see what reached the disk. The log
// sink is created before the store under test, so messages from opening are captured too. Tests
// that kill a writer, change process limits or mounts, or need a second process do so in a forked
// child.
class SqlitePreferencesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }

    test::TempFolder folder;
    // Initialised from folder, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string path = folder.File("prefs.db");
};

// Picks the setter by the type the variant holds. Anything that is not an int is taken as a
// string, so a third type in Entry would make std::get throw here.
void Write(IPreferences& store, const test::Entry& e) {
    if (const int* i = std::get_if<int>(&e.value))
        store.SetInt(e.key, *i);
    else
        store.SetString(e.key, std::get<std::string>(e.value));
}

// The ASSERT on the key leaves only this helper, so a caller's loop still checks the remaining
// entries. The getters' fallbacks appear in the failure text when the key exists but holds the
// other type.
void ExpectHolds(const IPreferences& store, const test::Entry& e) {
    SCOPED_TRACE(e.key.substr(0, 20));
    ASSERT_TRUE(store.HasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value))
        EXPECT_EQ(store.GetInt(e.key, 12345), *i);
    else
        EXPECT_EQ(store.GetString(e.key, "default"), std::get<std::string>(e.value));
}

TEST_F(SqlitePreferencesTest, EveryChangeIsThereAfterReopening) {
    CaptureLogSink log;
    auto entries = test::AwkwardEntries();
    {
        SqlitePreferences store(path);
        ASSERT_TRUE(store.isOpen());
        store.SetString("best", "replaced below");
        store.SetInt("zero", 99);
        store.SetInt("gone", 1);
        for (const auto& e : entries) Write(store, e);
        store.DeleteKey("gone");
        store.SetString("level", "four");  // an int key turned into text
        // Keeps the expected list in step with the store: after reopening, "level" must be the
        // text "four", not the int from the list.
        for (auto& e : entries)
            if (e.key == "level") e.value = std::string("four");
    }
    {
        SqlitePreferences store(path);
        ASSERT_TRUE(store.isOpen());
        for (const auto& e : entries) ExpectHolds(store, e);
        // The key exists but holds text, so an int read must give the caller's fallback, neither a
        // parsed number nor the earlier int.
        EXPECT_EQ(store.GetInt("level", -1), -1);
        EXPECT_FALSE(store.HasKey("gone"));
        // Clears and then writes in the same session, so the next opening shows that the clear
        // reached the file and did not take the later value with it.
        store.DeleteAll();
        store.SetInt("afterClear", 1);
    }
    SqlitePreferences store(path);
    for (const auto& e : entries) EXPECT_FALSE(store.HasKey(e.key));
    EXPECT_EQ(store.GetInt("afterClear"), 1);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(SqlitePreferencesTest, CreatesMissingParentFolders) {
    const std::string nested = folder.File("a/b/c/prefs.db");
    {
        SqlitePreferences store(nested);
        ASSERT_TRUE(store.isOpen());
        store.SetInt("coins", 5);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    // The temporary store lives until the end of the full expression, long enough to open the file
    // again and answer the read.
    EXPECT_EQ(SqlitePreferences(nested).GetInt("coins"), 5);
}

// Values this store never writes (edited in by hand, say) are skipped with a warning, not
// truncated to 32 bits or turned into text.
TEST_F(SqlitePreferencesTest, StoredValuesOfOtherKindsAreSkippedWithAWarning) {
    { SqlitePreferences create(path); }
    // Goes around the store with a plain connection. The table is already there because the line
    // above opened and closed a store on this path.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give a believable 1. 'fine' is the
    // control: one good row must survive beside three skipped ones. The rows name no columns, so
    // they rely on the table having exactly two.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('huge', 4294967297), ('real', 1.5), ('blob', x'00ff'), "
                           "('fine', 12)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    CaptureLogSink log;
    SqlitePreferences store(path);
    EXPECT_TRUE(store.isOpen());
    for (const char* key : {"huge", "real", "blob"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("ignoring key '") + key + "'")) << key;
    }
    EXPECT_EQ(store.GetInt("fine"), 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A valid store file holding one value, closed so all of it sits in the main file.
std::string MakeStoreBytes(const std::string& path) {
    {
        SqlitePreferences store(path);
        store.SetString("skin", std::string(3000, 's'));
    }
    // Read only after the block above has closed the store. The scratch file is then removed, and
    // the caller keeps just the bytes.
    std::string bytes = test::ReadBytes(path);
    fs::remove(path);
    return bytes;
}

// Builds a sound SQLite database whose prefs table has other columns than the store's. SQLite
// itself can read it, so turning it away depends on noticing the table's shape.
std::string MakeForeignDatabaseBytes(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount REAL); INSERT INTO prefs VALUES ('x', 1.5);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = test::ReadBytes(path);
    fs::remove(path);
    return bytes;
}

struct UnusableFile {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // characters gtest accepts there.
    const char* name;
    // Returns the whole content of the bad file. It may build a database at scratchPath on the
    // way, and must not return an empty string, which the test rejects.
    std::function<std::string(const std::string& scratchPath)> bytes;
};

// Adds WithParamInterface rather than deriving from TestWithParam, since the fixture already
// brings in ::testing::Test and a second copy of that base would clash.
class UnusableFileTest : public SqlitePreferencesTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableFileTest, IsMovedAsideAndTheStoreStartsFromDefaults) {
    const std::string original = GetParam().bytes(folder.File("scratch.db"));
    ASSERT_FALSE(original.empty());
    test::WriteBytes(path, original);
    // The folder is new, so the first number is free.
    const std::string moved = path + ".corrupt-1";

    CaptureLogSink log;
    {
        SqlitePreferences store(path);
        EXPECT_TRUE(store.isOpen());
        // Fatal, because the next line takes the last log line and needs one to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.lines.back().message;
        EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("'" + moved + "'"), std::string::npos) << message;
        EXPECT_FALSE(store.HasKey("skin"));
        EXPECT_EQ(store.GetInt("coins", 7), 7);
        store.SetInt("coins", 8);
    }
    // Compared byte for byte: the unusable file is kept exactly as it was found, not repaired or
    // rewritten.
    EXPECT_EQ(test::ReadBytes(moved), original);

    // Drops the expected error, so the final count covers only the reopening, where the
    // replacement must load as an ordinary file.
    log.Clear();
    SqlitePreferences reopened(path);
    EXPECT_TRUE(reopened.isOpen());
    EXPECT_EQ(reopened.GetInt("coins"), 8);
    EXPECT_EQ(log.lines.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        UnusableFile{"TextFile", [](const std::string&) { return std::string("volume=3\nname=Pat\n"); }},
        UnusableFile{"RandomBytes",
                     [](const std::string&) {
                         // A fixed seed gives the same 8192 bytes in every run, as the standard
                         // defines this generator's sequence. The cast keeps the low 8 bits of
                         // each number.
                         std::mt19937 random(7);
                         std::string bytes(8192, '\0');
                         for (char& c : bytes) c = static_cast<char>(random());
                         return bytes;
                     }},
        UnusableFile{"DamagedHeader",
                     [](const std::string& scratch) {
                         std::string bytes = MakeStoreBytes(scratch);
                         // Overwrites SQLite's 16-byte signature with another 16 bytes, so the
                         // length and everything after it stay valid.
                         bytes.replace(0, 16, "not a db header!");
                         return bytes;
                     }},
        UnusableFile{"DamagedTablePage",
                     [](const std::string& scratch) {
                         // Page 1 with the file header stays intact, so the damage lies only in
                         // the table's own page. Offset 4096 is the start of page 2 when pages are
                         // 4096 bytes.
                         std::string bytes = MakeStoreBytes(scratch);
                         // Page 2 holds the prefs table; its header and cell pointers become garbage.
                         bytes.replace(4096, 64, std::string(64, '\xA5'));
                         return bytes;
                     }},
        UnusableFile{"OtherDatabase", MakeForeignDatabaseBytes}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return std::string(info.param.name); });

// With number 1 already taken, the store has to go on to 2, leaving both bad files readable.
TEST_F(SqlitePreferencesTest, AMovedAsideFileIsNeverOverwritten) {
    test::WriteBytes(path + ".corrupt-1", "first bad file");
    test::WriteBytes(path, "second bad file");
    CaptureLogSink log;
    SqlitePreferences store(path);
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(log.Has(LogLevel::Error, path + ".corrupt-2"));
    EXPECT_EQ(test::ReadBytes(path + ".corrupt-1"), "first bad file");
    EXPECT_EQ(test::ReadBytes(path + ".corrupt-2"), "second bad file");
}

TEST_F(SqlitePreferencesTest, ASecondObjectOnTheSameFilePlaysOnTheSavedValuesInMemory) {
    CaptureLogSink log;
    {
        SqlitePreferences first(path);
        ASSERT_TRUE(first.isOpen());
        first.SetInt("coins", 1);
        first.SetString("foods", "3.5.");

        SqlitePreferences second(path);
        EXPECT_FALSE(second.isOpen());
        ASSERT_EQ(log.lines.size(), 1u);
        // The count of 2 is "coins" and "foods", both written by the first object while it still
        // holds the file.
        EXPECT_EQ(log.lines[0].message, "Preferences file '" + path +
                                            "' is already in use by another instance of the game: playing on its 2 "
                                            "saved values, but progress will not be saved this run");
        // The saved progress shows; what the second one does stays in its memory.
        EXPECT_EQ(second.GetInt("coins"), 1);
        EXPECT_EQ(second.GetString("foods"), "3.5.");
        second.SetInt("coins", 2);
        EXPECT_EQ(second.GetInt("coins"), 2);
        second.DeleteAll();
        EXPECT_EQ(second.GetInt("coins", -1), -1);
        // The second object has by now set 2 and then deleted everything, and none of it may show
        // through the first.
        EXPECT_EQ(first.GetInt("coins"), 1);
    }
    log.Clear();
    // Both objects are gone, so this opening also shows that the claim on the file ends with its
    // holder. A value of 1 means the second one's changes never reached the disk.
    SqlitePreferences afterBoth(path);
    EXPECT_TRUE(afterBoth.isOpen());
    EXPECT_EQ(afterBoth.GetInt("coins"), 1);
    EXPECT_EQ(log.lines.size(), 0u);
    EXPECT_TRUE(fs::exists(path)) << "the failed opener must not have moved the file";
}

TEST_F(SqlitePreferencesTest, ASecondProcessOnTheSameFileGetsAnError) {
    SqlitePreferences holder(path);
    ASSERT_TRUE(holder.isOpen());
    holder.SetInt("coins", 1);

    pid_t child = fork();
    // Must come before waitpid: a failed fork gives -1, which waitpid would take to mean any
    // child.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A failed expectation in the child would not reach the parent's test result, so each
        // check sets its own bit and the exit status carries them. For example, 3 means that both
        // checks failed.
        int code = 0;
        {
            CaptureLogSink log;
            SqlitePreferences other(path);
            if (other.isOpen()) code |= 1;
            if (!log.Has(LogLevel::Error, "already in use")) code |= 2;
            other.SetInt("coins", 2);
        }
        // _exit skips the destructors of objects copied by fork, such as the holder and the
        // fixture's folder, which still belong to the parent. The inner block has already
        // destroyed the child's own store and sink.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so a child that crashed fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the child opened the file, 2: it logged no error";
    EXPECT_EQ(holder.GetInt("coins"), 1);
}

// A write the disk refuses (here: a file size limit, as a full disk would) is logged; the value
// stays for this run and the file keeps what it had.
TEST_F(SqlitePreferencesTest, ARefusedWriteIsLoggedAndTheFileStaysWhole) {
    // The size limit and the signal setting apply to the whole process, so they are confined to a
    // child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        {
            CaptureLogSink log;
            SqlitePreferences store(path);
            store.SetInt("coins", 1);
            // By default this signal ends the process when a write passes the limit. Ignored, the
            // write fails with an error that the store can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is 65536 bytes and the big value 1048576, sixteen times as much. It is set
            // after the first write, so coins = 1 is already stored.
            rlimit limit{1 << 16, 1 << 16};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string big(1 << 20, 'b');
            {
                // The refused write is the second of a purchase: the first must not reach the file alone.
                PreferencesBatch purchase(store);
                store.SetInt("coins", 0);
                store.SetString("big", big);
                purchase.Commit();
            }
            // Inside a batch the pages are written when it commits, so that is where it fails.
            if (log.Count(LogLevel::Error, "Could not commit a batch of preferences in '" + path + "'") != 1) code |= 1;
            // The failed commit rolls back only the file: the running game still sees both values
            // of the purchase.
            if (store.GetString("big") != big || store.GetInt("coins") != 0) code |= 2;
            // Later writes would fit, but the file stays at its last whole state, and no more is said.
            store.SetInt("coins", 5);
            store.SetInt("level", 2);
            if (store.GetInt("coins") != 5 || log.lines.size() != 1) code |= 4;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not one error logged, 2: the run lost a value, 4: said more or lost one";

    CaptureLogSink log;
    SqlitePreferences store(path);
    EXPECT_TRUE(store.isOpen());
    // 1 is the value from before the batch. A 0 would mean that half the purchase was saved, and a
    // 5 that a later write got through.
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(log.lines.size(), 0u);
}

// A folder this run cannot write to (a read-only mount: even root cannot write there). The saved
// values show, from a cleanly closed file and from one whose log holds commits not yet folded in.
TEST_F(SqlitePreferencesTest, AReadOnlyFolderStillShowsTheSavedValues) {
    for (bool killedWriter : {false, true}) {
        SCOPED_TRACE(killedWriter ? "killed writer" : "closed cleanly");
        std::error_code ec;
        // Both passes share one path, so the database, SQLite's side files and the lock file of
        // the earlier pass are cleared first. The error code keeps remove from throwing.
        for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(path + suffix, ec);
        {
            SqlitePreferences store(path);
            store.SetInt("coins", 7);
        }
        if (killedWriter) {
            // The writer must be a process of its own, as SIGKILL gives it no chance to run the
            // store's destructor and close the database.
            pid_t writer = fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                SqlitePreferences store(path);
                store.SetString("foods", "3.5.");
                kill(getpid(), SIGKILL);  // leaves the commit in the log, never checkpointed
            }
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            // Without a log file left behind, this pass would only repeat the clean one.
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
        const std::string bytes = test::ReadBytes(path);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // 100 lies outside the sums of the bits below, which reach 15 at most, so the parent
            // can tell a missing mount from a failed check.
            if (!test::MountReadOnly(fs::path(path).parent_path().string())) _exit(100);
            int code = 0;
            {
                CaptureLogSink log;
                SqlitePreferences store(path);
                if (store.isOpen()) code |= 1;
                // "foods" is asked for only in the second pass, where its commit exists in the log
                // and not yet in the main file.
                if (store.GetInt("coins") != 7 || (killedWriter && store.GetString("foods") != "3.5.")) code |= 2;
                if (log.lines.size() != 1 || log.Count(LogLevel::Error, "progress will not be saved this run") != 1)
                    code |= 4;
                store.SetInt("coins", 2);
                if (store.GetInt("coins") != 2) code |= 8;
            }
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no read-only mount can be made here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it claimed to write, 2: saved values missing, 4: not one clear error, "
                                             "8: the run lost a value";
        // The main file must be unchanged: showing the logged commit may not fold it in.
        EXPECT_EQ(test::ReadBytes(path), bytes);
    }
}

TEST_F(SqlitePreferencesTest, AnUnreachablePathKeepsValuesInMemoryAndTouchesNothing) {
    // The parent "folder" is a regular file, so neither the folder nor the store can be made.
    const std::string blocker = folder.File("blocker");
    test::WriteBytes(blocker, "keep me");
    CaptureLogSink log;
    SqlitePreferences store(blocker + "/prefs.db");
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(log.Has(LogLevel::Error, blocker));
    store.SetString("skin", "blue");
    // With no file behind it, the store must still answer from memory for the rest of the run.
    EXPECT_EQ(store.GetString("skin"), "blue");
    EXPECT_EQ(test::ReadBytes(blocker), "keep me");
}

}  // namespace
}  // namespace engine
