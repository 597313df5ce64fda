// The built-in player on the real game from an empty data folder: it plays its levels through the finger,
// and what it read off the screen (prices paid, payouts and rewards) adds up to the money the game stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

using json = nlohmann::json;
using program_test::AssetsDir;
using program_test::RunSnackSprint;

std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

// Runs the program with its standard output caught.
std::string RunCaught(const std::vector<std::string>& args, int& status) {
    std::ostringstream caught;
    std::streambuf* old = std::cout.rdbuf(caught.rdbuf());
    status = RunSnackSprint(args);
    std::cout.rdbuf(old);
    return caught.str();
}

TEST(Autoplay, FiveLevelsFromAFreshInstallAddUpToTheStoredMoney) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    int status = -1;
    testing::internal::CaptureStderr();
    const std::string out =
        RunCaught({"--autoplay", "5", "--headless", "--assets", AssetsDir(), "--data-dir", data, "--seed", "1"}, status);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << out << err;
    std::istringstream errLines(err);
    for (std::string line; std::getline(errLines, line);)
        EXPECT_TRUE(line.empty() || line.rfind("[Info] ", 0) == 0) << "an unexpected line on stderr: " << line;

    const std::vector<json> levels = JsonLines(out);
    ASSERT_EQ(levels.size(), 5u) << out;
    // Each line holds the same fields in the same order, for readers that go by position.
    std::istringstream outLines(out);
    for (std::string line; std::getline(outLines, line);) {
        const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (const auto& [key, value] : fields.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"level", "money", "distance", "purchases", "payouts"})) << line;
    }
    long expected = 10;  // a fresh install's money
    int purchases = 0, storeVisits = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& l = levels[i];
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["level"], static_cast<int>(i) + 1);
        EXPECT_GT(l["distance"].get<double>(), 0.0);
        for (const json& p : l["purchases"]) {
            EXPECT_GT(p["price"].get<int>(), 0);
            expected -= p["price"].get<int>();
            ++purchases;
            if (p["item"] == "RandomSkin") ++storeVisits;
        }
        int rewards = 0;
        for (const json& p : l["payouts"]) {
            expected += p["amount"].get<int>();
            if (p["kind"] == "store") ++storeVisits;
            if (p["kind"] == "reward") ++rewards;
        }
        EXPECT_EQ(l["payouts"][0]["kind"], "run");
        // Every level but the failed one ends with a reward.
        const bool failed = snack::Autoplayer::EndingFor(static_cast<int>(i)) == snack::Autoplayer::Ending::Fail;
        EXPECT_EQ(rewards, failed ? 0 : 1);
        EXPECT_EQ(l["money"].get<long>(), expected);
    }
    EXPECT_GT(purchases, 0) << "the player never bought anything";
    EXPECT_EQ(storeVisits, 1) << "one visit to the store in five levels, which buys or takes free coins";

    engine::SqlitePreferences prefs((dir.path() / "data" / "prefs.db").string());
    EXPECT_EQ(prefs.GetInt("GameLevel"), 5);
    EXPECT_EQ(prefs.GetInt("PlayerMoney"), expected);

    // Each level: the start, the run with the taps counted so far, the end of the run.
    std::ifstream events(dir.path() / "data" / "analytics.jsonl");
    std::stringstream text;
    text << events.rdbuf();
    const std::vector<json> got = JsonLines(text.str());
    ASSERT_EQ(got.size(), 15u) << text.str();
    int clicks = 0;
    for (size_t i = 0; i < got.size(); i += 3) {
        EXPECT_EQ(got[i]["status"], "Start");
        EXPECT_EQ(got[i]["event"], "StartGame");
        EXPECT_EQ(got[i + 1]["status"], "Undefined");
        const std::string run = got[i + 1]["event"];
        ASSERT_EQ(run.rfind("StartRun and ClickCount:", 0), 0u) << run;
        const int count = std::stoi(run.substr(run.find(':') + 1));
        EXPECT_GT(count, clicks) << "the player tapped in every countdown";
        clicks = count;
        EXPECT_EQ(got[i + 2]["status"], "Complete");
        EXPECT_EQ(got[i + 2]["event"], "RunComplete");
    }
}

TEST(Autoplay, DISABLED_WindowChild) {
    const char* out = std::getenv("SNACK_TEST_SCREENSHOT");
    const char* data = std::getenv("SNACK_TEST_DATA");
    ASSERT_TRUE(out && data);
    int status = -1;
    RunCaught({"--autoplay", "3", "--frames", "240", "--assets", AssetsDir(), "--data-dir", data, "--screenshot", out},
              status);
    EXPECT_EQ(status, 0);
}

// In a window the player plays at the window's pace until --frames ends it, which is not a failure, and
// the picture is the window's last frame.
TEST(Autoplay, PlaysInAWindowUntilItsFramesAreOver) {
    if (!program_test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    testing_support::TempDir dir;
    const std::filesystem::path out = dir.path() / "window.png";
    std::string childLog;
    const int status = program_test::RunUnderXvfb(
        "Autoplay.DISABLED_WindowChild",
        "SNACK_TEST_SCREENSHOT='" + out.string() + "' SNACK_TEST_DATA='" + (dir.path() / "data").string() + "' ",
        dir.path() / "child.log", childLog);
    ASSERT_EQ(status, 0) << childLog;
    EXPECT_EQ(childLog.find("autoplay:"), std::string::npos) << childLog;
    // A PNG of the window's size: the signature, then the width and height in the header chunk.
    std::ifstream png(out, std::ios::binary);
    std::vector<unsigned char> head(24);
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(head.data()), 24)) << "no picture written";
    EXPECT_EQ(head[1], 'P');
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    // The first level's progress is saved as it is played: the game is really being played.
    engine::SqlitePreferences prefs((dir.path() / "data" / "prefs.db").string());
    EXPECT_LT(prefs.GetInt("PlayerMoney", 10), 10) << "240 frames are enough to buy the first orange";
}

TEST(Autoplay, RefusesACountThatIsNotPositive) {
    testing_support::TempDir dir;
    for (const char* n : {"0", "-2", "many"}) {
        SCOPED_TRACE(n);
        int status = -1;
        testing::internal::CaptureStderr();
        const std::string out =
            RunCaught({"--autoplay", n, "--headless", "--assets", AssetsDir(), "--data-dir", dir.path().string()}, status);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find("--autoplay"), std::string::npos) << "the error names the option: " << err;
        EXPECT_EQ(out, "") << "no level was played";
    }
}

}  // namespace
