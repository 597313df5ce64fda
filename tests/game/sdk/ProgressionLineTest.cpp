// The events file's line is written by hand; it must stay byte for byte what a JSON library writes for
// the same object, keys in order, and an event, once the service is made, must not touch the heap.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/sdk/LocalAnalyticsSdk.h"
#include "game/sdk/ProgressionLine.h"
#include "game/sdk/SdkSettings.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace {

// The ordered type keeps the keys as inserted; plain nlohmann::json would sort them to event,
// status, time and the bytes would differ. Calling dump() without arguments gives the compact form
// with no spaces or line breaks.
std::string LibraryLine(const std::string& status, const std::string& event, long long time) {
    nlohmann::ordered_json line;
    line["status"] = status;
    line["event"] = event;
    line["time"] = time;
    return line.dump();
}

}  // namespace

TEST(ProgressionLine, IsWhatTheJsonLibraryWritesForTheSameEvent) {
    struct Row {
        const char* status;
        std::string event;
        long long time;
    };
    // The times cover zero, a negative and the largest long long. The NUL is added as a separate
    // character because inside the literal it would end the C string and never reach the writer.
    const Row rows[] = {
        {"Start", "StartGame", 1767139200},
        {"Undefined", "StartRun and ClickCount:2147483647", 0},
        {"Complete", "RunComplete", -1},
        {"Fail", "", 9223372036854775807LL},
        {"Start", "quote \" and back\\slash /", 1},
        {"Start", std::string("controls \b\f\n\r\t \x01\x1f\x7f") + '\0', 2},
        {"Start", "UTF-8: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x94", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // The old text shows that the writer replaces the whole buffer: appending to it, or
        // leaving its tail behind, would break the comparison.
        std::string line = "left over from the line before, longer than the next one";
        WriteProgressionLine(line, row.status, row.event, row.time);
        EXPECT_EQ(line, LibraryLine(row.status, row.event, row.time));
    }
}

TEST(ProgressionLine, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // Each byte that fits no valid sequence gets a replacement of its own: the overlong pair gives
    // two and the three surrogate bytes give three. The literals around "b" are split because b is
    // a hex digit and would otherwise be read as part of \xFF.
    const std::pair<std::string, std::string> rows[] = {
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC3", "\xEF\xBF\xBD"},                  // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& [given, kept] : rows) {
        std::string out;
        AppendJsonString(out, given);
        EXPECT_EQ(out, "\"" + kept + "\"");
        EXPECT_TRUE(nlohmann::json::accept(out));
    }
}

TEST(ProgressionLine, EventsAfterTheFirstAskTheHeapForNothing) {
    testing_support::TempDir data;
    SdkSettings::dataFolder = (data.path() / "save").string();
    LocalAnalyticsSdk analytics;
    analytics.NewProgressionEvent(ProgressionStatus::Start, "StartGame");  // makes the folder and the path

    testing_support::StartCountingAllocations();
    // One event is already stored, so the recent list is full after kMaxRecent - 1 more. The other
    // kMaxRecent + 1 push out old entries, so both filling and replacing are counted.
    for (size_t i = 0; i < 2 * LocalAnalyticsSdk::kMaxRecent; ++i)
        analytics.NewProgressionEvent(ProgressionStatus::Complete, "RunComplete");
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    // The folder setting is static and this test has no fixture to reset it. Left set, it would
    // point later tests at a deleted folder.
    SdkSettings::dataFolder.clear();

    std::ifstream in(data.path() / "save" / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    // The file keeps every event although the list in memory is capped. It is read while the
    // service is still alive, so nothing may wait for the destructor to be written.
    EXPECT_EQ(lines, 1 + 2 * static_cast<int>(LocalAnalyticsSdk::kMaxRecent));
}
