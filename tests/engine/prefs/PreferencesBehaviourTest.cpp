// The behaviour every preferences store shares, run against each implementation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

// Holds the memory store and the SQLite store to one contract for defaults, kinds of value,
// unusual keys and deletion. Each test runs once per StoreKind, whose make function builds an
// empty store in a fresh folder. TearDown then requires a log without errors or warnings, so even
// a call that returns the right value fails its test if the store complained about it.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPreferences>(const test::TempFolder&)> make;
};

class PreferencesBehaviour : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        store = GetParam().make(folder);
    }
    // A store that works never complains; a file store that failed to open would say so here.
    void TearDown() override { EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0); }

    // The sink comes first so that it hears the store from its construction on. The store comes
    // last so that it is destroyed before its folder is removed.
    CaptureLogSink log;
    test::TempFolder folder;
    std::unique_ptr<IPreferences> store;
};

TEST_P(PreferencesBehaviour, MissingKeysReadTheirDefaults) {
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("volume"), 0);
    // Asking again with another default shows that the first read did not store its own default
    // under the key.
    EXPECT_EQ(store->GetInt("volume", -7), -7);
    EXPECT_EQ(store->GetString("volume"), "");
    EXPECT_EQ(store->GetString("volume", "loud"), "loud");
}

// A key holds one kind at a time: the last set decides it, and the other kind reads as its default
// (text is never parsed as a number nor a number formatted as text).
TEST_P(PreferencesBehaviour, TheLastSetDecidesTheKindOfAKey) {
    struct Row {
        const char* name;
        std::function<void(IPreferences&)> write;
        int expectedInt;            // read with default -1
        const char* expectedString;  // read with default "default"
        // Only the row that ends with a deletion has to override this.
        bool hasKey = true;
    };
    const Row rows[] = {
        {"int", [](IPreferences& p) { p.SetInt("k", 5); }, 5, "default"},
        {"string", [](IPreferences& p) { p.SetString("k", "five"); }, -1, "five"},
        {"int replaced by string", [](IPreferences& p) { p.SetInt("k", 5); p.SetString("k", "five"); }, -1, "five"},
        {"string replaced by int", [](IPreferences& p) { p.SetString("k", "five"); p.SetInt("k", 5); }, 5, "default"},
        {"numeric text is still text", [](IPreferences& p) { p.SetString("k", "42"); }, -1, "42"},
        {"empty text is a value", [](IPreferences& p) { p.SetString("k", ""); }, -1, ""},
        {"int overwritten", [](IPreferences& p) { p.SetInt("k", 5); p.SetInt("k", 6); }, 6, "default"},
        {"deleted", [](IPreferences& p) { p.SetInt("k", 5); p.DeleteKey("k"); }, -1, "default", false},
        {"set after delete", [](IPreferences& p) { p.SetInt("k", 5); p.DeleteKey("k"); p.SetString("k", "x"); },
         -1, "x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one store and one key, so without this a row could pass on what the row
        // before it left behind.
        store->DeleteAll();
        row.write(*store);
        // Each row is read as both kinds. After the text "42" is set, the int read must give its
        // default -1 while the text read gives "42".
        EXPECT_EQ(store->GetInt("k", -1), row.expectedInt);
        EXPECT_EQ(store->GetString("k", "default"), row.expectedString);
        EXPECT_EQ(store->HasKey("k"), row.hasKey);
    }
}

TEST_P(PreferencesBehaviour, AwkwardKeysAndValuesReadBackExactly) {
    const auto entries = test::AwkwardEntries();
    // Everything is written before anything is read, so a key that overwrote another is noticed:
    // "Level" must still be 3 after "level" has been set to 4.
    for (const auto& e : entries) {
        if (const int* i = std::get_if<int>(&e.value))
            store->SetInt(e.key, *i);
        else
            store->SetString(e.key, std::get<std::string>(e.value));
    }
    for (const auto& e : entries) {
        // Cuts the key for the failure message, since one of them is 500 characters long.
        SCOPED_TRACE(e.key.substr(0, 20));
        EXPECT_TRUE(store->HasKey(e.key));
        // None of the entries holds 12345, so a value that was lost cannot pass as the default.
        if (const int* i = std::get_if<int>(&e.value))
            EXPECT_EQ(store->GetInt(e.key, 12345), *i);
        else
            EXPECT_EQ(store->GetString(e.key, "default"), std::get<std::string>(e.value));
    }
    EXPECT_FALSE(store->HasKey("key"));  // a prefix of "key\0with nul" is another key
}

TEST_P(PreferencesBehaviour, DeletingTouchesOnlyWhatItNames) {
    store->SetInt("coins", 10);
    store->SetString("skin", "red");
    store->DeleteKey("coins");
    // Deleting a key that does not exist must change nothing, and TearDown checks that it is not
    // logged as a problem either.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetString("skin"), "red");

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("skin"));
    store->SetInt("coins", 3);  // still usable after clearing
    EXPECT_EQ(store->GetInt("coins"), 3);
}

// The function at the end turns each kind's name into the test's suffix, so a failure tells which
// store it came from. The memory store ignores the folder.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesBehaviour,
    ::testing::Values(
        StoreKind{"Memory", [](const test::TempFolder&) { return std::make_unique<MemoryPreferences>(); }},
        StoreKind{"Sqlite",
                  [](const test::TempFolder& f) { return std::make_unique<SqlitePreferences>(f.File("prefs.db")); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
