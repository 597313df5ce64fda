// Batches on every store: writes kept together, undone together, nested, and misuse reported.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PreferencesBatch.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

// Runs the same batch scenarios on a memory store and on an SQLite store, then looks into the
// database file to see when a batch reaches it. SetUp stores three known keys, ChangeEverything
// alters them inside a PreferencesBatch, and ExpectUntouched checks that an undone batch left no
// trace. Batches nest, and batchDepth tells how many are open. What is logged counts as part of
// the result: a forgotten commit is an error, while an exception or an explicit rollback is not.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPreferences>(const std::string& path)> make;
};

class PreferencesBatchTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // with a null store.
        ASSERT_TRUE(folder.IsValid());
        store = GetParam().make(path);
        store->SetInt("money", 100);
        store->SetString("foods", "3.");
        store->SetInt("gone", 1);
    }

    // The state before any batch in these tests.
    void ExpectUntouched() {
        EXPECT_EQ(store->GetInt("money"), 100);
        EXPECT_EQ(store->GetString("foods"), "3.");
        // The default of -1 differs from the stored 1, so a key that stayed deleted cannot pass.
        EXPECT_EQ(store->GetInt("gone", -1), 1);
        EXPECT_FALSE(store->HasKey("new"));
        EXPECT_EQ(store->batchDepth(), 0);
    }

    // Every kind of change a batch can make, each key changed more than once.
    void ChangeEverything() {
        // Two writes to one key show that undoing returns to the value from before the batch, 100,
        // and not to the previous write, 90.
        store->SetInt("money", 90);
        store->SetInt("money", 80);
        store->SetString("foods", "3.5.");
        store->SetInt("foods", 7);  // a string replaced by an int
        store->DeleteKey("gone");
        store->SetInt("new", 1);
        store->SetString("new", "x");
    }

    // The order of these members matters. The path is built from the folder, and the store is
    // destroyed first, while its folder still exists and the log can still catch what it reports.
    CaptureLogSink log;
    test::TempFolder folder;
    std::string path = folder.File("prefs.db");
    std::unique_ptr<IPreferences> store;
};

TEST_P(PreferencesBatchTest, ACommittedBatchKeepsEveryWriteAndReadsSeeThemAtOnce) {
    {
        PreferencesBatch batch(*store);
        ChangeEverything();
        EXPECT_EQ(store->batchDepth(), 1);
        EXPECT_EQ(store->GetInt("money"), 80);  // inside the batch already
        batch.Commit();
        batch.Commit();  // a second commit does nothing
    }
    // Leaving the scope after a commit must neither undo the writes nor log anything.
    EXPECT_EQ(store->batchDepth(), 0);
    EXPECT_EQ(store->GetInt("money"), 80);
    EXPECT_EQ(store->GetInt("foods", -1), 7);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("new"), "x");
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_P(PreferencesBatchTest, AnExceptionRollsEveryWriteBack) {
    try {
        // Unwinding destroys the batch before the handler runs, so the rollback is already done
        // when the state is checked.
        PreferencesBatch batch(*store);
        ChangeEverything();
        throw std::runtime_error("purchase failed half-way");
    } catch (const std::runtime_error&) {
    }
    ExpectUntouched();
    EXPECT_EQ(log.lines.size(), 0u) << "unwinding is an expected way out of a batch";
}

TEST_P(PreferencesBatchTest, DeleteAllInsideABatchIsUndoneToo) {
    {
        PreferencesBatch batch(*store);
        store->SetInt("money", 5);
        // The clearing stands between two writes, so the rollback has to restore deleted keys as
        // well as remove a new one.
        store->DeleteAll();
        store->SetInt("new", 2);
        batch.Rollback();
    }
    ExpectUntouched();
}

TEST_P(PreferencesBatchTest, AScopeLeftWithoutCommitRollsBackAndSaysSo) {
    {
        PreferencesBatch batch(*store);
        ChangeEverything();
    }
    ExpectUntouched();
    EXPECT_EQ(log.Count(LogLevel::Error, "ended without Commit"), 1);
}

TEST_P(PreferencesBatchTest, NestedBatchesCommitIntoTheOuterOne) {
    {
        PreferencesBatch outer(*store);
        store->SetInt("money", 90);
        {
            // Money goes from 100 to 90 in the outer batch and to 95 here. The refused batch sets
            // 0 and falls back to 95, and the outer rollback then returns to 100.
            PreferencesBatch payout(*store);
            store->SetInt("money", 95);
            payout.Commit();
        }
        {
            PreferencesBatch refused(*store);
            store->SetInt("money", 0);
            store->SetInt("new", 1);
            refused.Rollback();  // undoes only its own writes
        }
        EXPECT_EQ(store->GetInt("money"), 95);
        EXPECT_FALSE(store->HasKey("new"));
        EXPECT_EQ(store->batchDepth(), 1);
        outer.Rollback();  // and the outer one can still undo what the inner one committed
    }
    ExpectUntouched();

    {
        PreferencesBatch outer(*store);
        {
            PreferencesBatch inner(*store);
            store->SetInt("money", 1);
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(store->GetInt("money"), 1);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_P(PreferencesBatchTest, CommitOrRollbackWithoutABatchIsReportedAndHarmless) {
    store->CommitBatch();
    store->RollbackBatch();
    // This also checks that the unmatched calls did not push the depth below zero.
    ExpectUntouched();
    EXPECT_EQ(log.Count(LogLevel::Error, "without an open batch"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesBatchTest,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemoryPreferences>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& path) { return std::make_unique<SqlitePreferences>(path); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// What another reader of the file sees: the committed state only.
int ReadIntFromFile(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened, the query fails or the key is missing, so no caller
    // should expect -1 as a real value.
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            // SQLite keeps the pointer without copying the text, which is fine because key
            // outlives the statement.
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        // The statement has to be finalized before the close, which would otherwise refuse with a
        // busy error. Finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST(SqlitePreferencesBatch, TheFileChangesOnceAtTheOutermostCommit) {
    test::TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.File("prefs.db");
    {
        SqlitePreferences store(path);
        store.SetInt("money", 100);
        store.SetInt("price", 15);
        // Declared after the store, so it is destroyed before the store it refers to.
        PreferencesBatch purchase(store);
        store.SetInt("money", 85);
        {
            PreferencesBatch inner(store);
            store.SetInt("price", 20);
            inner.Commit();
        }
        // This reads through a second connection, which sees the old 100 although the store itself
        // already holds 85.
        EXPECT_EQ(ReadIntFromFile(path, "money"), 100);
        EXPECT_EQ(ReadIntFromFile(path, "price"), 15) << "an inner commit must not reach the file";
        purchase.Commit();
        EXPECT_EQ(ReadIntFromFile(path, "money"), 85);
        EXPECT_EQ(ReadIntFromFile(path, "price"), 20);

        PreferencesBatch undone(store);
        store.SetInt("money", 0);
        undone.Rollback();
        store.SetInt("after", 1);  // plain writes commit on their own again
        // Seeing this write in the file proves that the rollback closed its transaction; otherwise
        // the write would still be pending.
        EXPECT_EQ(ReadIntFromFile(path, "after"), 1);
    }
    // The first store is gone by now, so these values can only come from the file.
    SqlitePreferences reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 85);
    EXPECT_EQ(reopened.GetInt("price"), 20);
}

}  // namespace
}  // namespace engine
