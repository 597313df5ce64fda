// The random player on the real game: it gets through every panel keeping every rule, and it reports the
// first rule a broken game or save breaks, with the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferences.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using program_test::AssetsDir;
using program_test::RunSnackSprint;

// Plays the game with the program's random player and reads the verdict from its status, its JSON
// summary on stdout and its messages on stderr. One test plays long runs on the real assets and
// gathers the panels they opened. The other prepares a damaged save or a changed copy of the
// assets, plays a short run on it and expects the matching message.
struct MonkeyRun {
    int status = -1;
    std::string out, err;
};

MonkeyRun PlayMonkey(const std::string& frames, const std::string& seed, const fs::path& data, const std::string& assets) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    MonkeyRun run;
    run.status = RunSnackSprint({"--monkey", frames, "--seed", seed, "--assets", assets, "--data-dir", data.string()});
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// A copy of the game's assets with one panel template changed.
fs::path AssetsWith(const fs::path& dir, const std::string& panel, const std::function<void(json&)>& change) {
    const fs::path copy = dir / "assets";
    // The change is made to a copy in the test's folder, so the real assets stay as they are for
    // other tests.
    fs::copy(AssetsDir(), copy, fs::copy_options::recursive);
    const fs::path file = copy / "UIPrefabs" / (panel + ".json");
    json t = json::parse(std::ifstream(file));
    change(t);
    // The temporary stream is closed at the end of this statement, so the whole template is on
    // disk before the game reads it.
    std::ofstream(file) << t.dump(1);
    return copy;
}

// Returns a reference into the parsed template, so an assignment through it changes what
// AssetsWith writes back. A name that is not there is recorded as a test failure, and the parent
// stands in as something to return.
json& Child(json& parent, const std::string& name) {
    for (json& c : parent["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return parent;
}

TEST(Monkey, GetsThroughEveryPanelKeepingEveryRule) {
    testing_support::TempDir dir;
    std::set<std::string> panels;
    // The panels of both seeds are put together, so a panel that one run does not reach may come
    // from the other. Each seed has its own data folder and so starts without the other's save.
    for (const char* seed : {"3", "4"}) {
        SCOPED_TRACE(seed);
        const MonkeyRun run = PlayMonkey("30000", seed, dir.path() / seed, AssetsDir());
        ASSERT_EQ(run.status, 0) << run.err;
        // The whole of stdout must be one JSON document; any other line printed there would make
        // the parse throw.
        const json summary = json::parse(run.out);
        EXPECT_EQ(summary["frames"], 30000);
        for (const auto& [name, frames] : summary["panels"].items()) panels.insert(name);
    }
    for (const char* panel : {"BeginPanel", "GamingPanel", "GameCompletePanel", "GameFailPanel", "PrizePanel", "StorePanel"})
        EXPECT_TRUE(panels.count(panel)) << panel << " was never open";
}

TEST(Monkey, ReportsTheFirstBrokenRuleWithItsFrame) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> setUp;  // makes the data folder; returns the assets
        const char* says;
    };
    const std::vector<Case> cases = {
        {"money below zero in the save",
         [](const fs::path& d) {
             fs::create_directories(d / "data");
             // The store is a temporary that is gone at the end of the statement, before the
             // monkey's run opens the same data folder.
             engine::SqlitePreferences((d / "data" / "prefs.db").string()).SetInt("PlayerMoney", -1);
             return AssetsDir();
         },
         "monkey: frame 0: the money is -1"},
        {"a begin panel without a way on",
         [](const fs::path& d) {
             return AssetsWith(d, "BeginPanel", [](json& t) {
                        Child(t, "StartPanel")["active"] = false;
                        Child(t, "ShopBtn")["active"] = false;
                    }).string();
         },
         "the open BeginPanel has had no way on for 5 s"},
        {"an error logged: a bound element missing from the begin panel",
         [](const fs::path& d) {
             return AssetsWith(d, "BeginPanel", [](json& t) {
                        json& children = t["children"];
                        for (auto c = children.begin(); c != children.end(); ++c)
                            if ((*c)["name"] == "ShopBtn") {
                                // Erasing invalidates the iterator, so the loop must stop here
                                // rather than step on.
                                children.erase(c);
                                break;
                            }
                    }).string();
         },
         "monkey: frame 0: an error was logged: [VelorinView]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        // setUp goes first because it may fill the data folder that the run then starts from.
        const std::string assets = c.setUp(dir.path());
        const MonkeyRun run = PlayMonkey("2000", "1", dir.path() / "data", assets);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
