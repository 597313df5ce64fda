/*
 * Checks the lookup from key names to Key values and back: case does not matter, aliases are
 * accepted, the name of each key leads back to it, and an unknown name gives Key::None with a
 * warning that the log sink captures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Key.h"

namespace engine {
namespace {

TEST(KeyTest, NamesAndAliasesResolve) {
    struct Row {
        const char* name;
        Key key;
    };
    const std::vector<Row> rows = {
        {"V", Key::V},           {"v", Key::V},          {"Escape", Key::Escape}, {"ESCAPE", Key::Escape},
        {"Back", Key::Escape},   {"Esc", Key::Escape},   {"Space", Key::Space},   {"Return", Key::Return},
        {"Enter", Key::Return},  {"7", Key::Digit7},     {"Digit7", Key::Digit7}, {"LeftShift", Key::LeftShift},
        {"F12", Key::F12},       {"Z", Key::Z},          {"A", Key::A},
    };
    CaptureLogSink logs;
    for (const Row& r : rows) EXPECT_EQ(KeyFromName(r.name), r.key) << r.name;
    EXPECT_TRUE(logs.lines.empty());
}

TEST(KeyTest, EveryKeyNameRoundTrips) {
    for (int i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
}

TEST(KeyTest, UnknownNamesWarnAndGiveNone) {
    CaptureLogSink logs;
    EXPECT_EQ(KeyFromName("Hyper"), Key::None);
    EXPECT_EQ(KeyFromName(""), Key::None);
    EXPECT_EQ(KeyFromName("None"), Key::None);
    // The whole name has to match; beginning with a valid key name is not enough.
    EXPECT_EQ(KeyFromName("Vv"), Key::None);
    // One warning per lookup, including "None": it returns Key::None but is not accepted as a key
    // name.
    EXPECT_EQ(logs.Count(LogLevel::Warning, "Unknown key name"), 4);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "\"Hyper\""));
    // Count is not a key, and KeyName answers it with a fallback name.
    EXPECT_STREQ(KeyName(Key::Count), "None");
}

}  // namespace
}  // namespace engine
