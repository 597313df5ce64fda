// Damaged assets on the real program. A panel template that lost an element the panel binds gets the
// view framework's message and the game plays on without it; a scene, template or data file that does
// not read stops the program with status 1 and one line naming the file and the place in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using program_test::AssetsDir;
using program_test::RunSnackSprint;

// A copy of the game's assets in dir/assets with one file's text changed.
fs::path CopyAssetsChanging(const fs::path& dir, const std::string& file,
                            const std::function<std::string(const std::string&)>& change) {
    // The change is made to a private copy, so the shared assets stay whole for the other cases
    // and tests.
    const fs::path copy = dir / "assets";
    fs::copy(AssetsDir(), copy, fs::copy_options::recursive);
    std::ifstream in(copy / file);
    std::stringstream text;
    text << in.rdbuf();
    // The same file is opened for writing next, which empties it, so its text must already be in
    // memory. The temporary output stream closes at the end of its statement, so the changed text
    // is on disk before the path is returned.
    in.close();
    std::ofstream(copy / file) << change(text.str());
    return copy;
}

// Removes the object at a path of names ("Money/Amount") from a template's text.
std::string WithoutElement(const std::string& text, const std::string& path) {
    json t = json::parse(text);
    // Points into t instead of copying, so that erasing through it changes the document that is
    // dumped at the end.
    json* at = &t;
    std::stringstream steps(path);
    std::string name;
    std::vector<std::string> names;
    while (std::getline(steps, name, '/')) names.push_back(name);
    for (size_t i = 0; i < names.size(); ++i) {
        json& children = (*at)["children"];
        auto it = std::find_if(children.begin(), children.end(), [&](const json& c) { return c["name"] == names[i]; });
        // A path that no longer matches the template fails the test here. Otherwise the undamaged
        // text would look like a framework that gave no message.
        if (it == children.end()) {
            ADD_FAILURE() << "no element " << path;
            return text;
        }
        // Only the last name is erased, along with everything below it; earlier names just lead
        // the way down. For "Money/Amount", the first step moves to Money and the second removes
        // Amount from Money's children, leaving Money in place.
        if (i + 1 == names.size()) {
            children.erase(it);
            break;
        }
        at = &*it;
    }
    return t.dump(1);
}

struct Played {
    // Starts at -1, which neither expected status (0 or 1) equals, so a result that was never
    // filled in cannot pass.
    int status = -1;
    std::string err;
};

// Runs the whole program in this process on a script and returns its status and error text. The
// data folder lies inside dir, so a caller that passes a new temporary folder starts with no
// stored progress.
Played PlayScenario(const fs::path& dir, const fs::path& assets, const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the program opens it.
    std::ofstream(dir / "play.scn") << script;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Played p;
    p.status = RunSnackSprint({"--scenario", (dir / "play.scn").string(), "--assets", assets.string(), "--data-dir",
                               (dir / "data").string()});
    // Ends the capture begun above and drops the text; only the error stream is checked.
    testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

// Shared opening steps, ending in a newline so that each case can append its own lines directly.
const char* const kToGamingPanel = "boot\nclick BeginPanel/StartPanel\nwait 0.5\n";

TEST(BadData, APanelMissingABoundElementGetsTheFrameworksMessageAndTheGamePlaysOn) {
    // The prize panel binds nothing: its one button carries its listener in the template.
    struct Case {
        // Gives the template's file name under UIPrefabs/.
        const char* panel;
        // Used twice: as the path of the element to remove, and as the address the framework's
        // message must contain, so a nested element is expected with its full path.
        const char* element;
        std::string script;  // opens the panel, then goes on through it
    };
    const std::vector<Case> cases = {
        {"BeginPanel", "ShopBtn", std::string(kToGamingPanel) + "expect active GamingPanel true\n"},
        {"BeginPanel", "Money/Amount", std::string(kToGamingPanel) + "expect active GamingPanel true\n"},
        {"GamingPanel", "RestartBtn",
         std::string(kToGamingPanel) + "click GamingPanel/CompleteBtn\nwait 0.5\nexpect active GameCompletePanel true\n"},
        {"GameCompletePanel", "Win",
         std::string(kToGamingPanel) + "click GamingPanel/CompleteBtn\nwait 3.5\nclick GameCompletePanel/NextBtn\n"
                                       "wait 3\nexpect prefs GameLevel == 1\nexpect active BeginPanel true\n"},
        {"GameFailPanel", "Title",
         std::string(kToGamingPanel) + "click GamingPanel/FailBtn\nwait 1\nclick GameFailPanel/SkipBtn\n"
                                       "wait 3\nexpect prefs GameLevel == 1\nexpect active BeginPanel true\n"},
        {"StorePanel", "Money",
         "boot\nclick BeginPanel/ShopBtn\nwait 1\nexpect active StorePanel true\nclick StorePanel/Main/CloseBtn\n"
         "wait 1.5\nexpect active BeginPanel true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " without " + c.element);
        testing_support::TempDir dir;
        const fs::path assets = CopyAssetsChanging(dir.path(), std::string("UIPrefabs/") + c.panel + ".json",
                                                   [&](const std::string& t) { return WithoutElement(t, c.element); });
        // Must exist before the program runs, since the messages are looked up in it afterwards.
        engine::CaptureLogSink log;
        const Played p = PlayScenario(dir.path(), assets, c.script);
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string("[VelorinView] 无效的UI地址: ") + c.element))
            << "the framework names the missing element";
    }
}

TEST(BadData, AFileThatDoesNotReadStopsTheProgramNamingFileAndPlace) {
    // Keeps the first half of the text, so the JSON ends in the middle and the parser itself must
    // refuse it.
    const auto breakJson = [](const std::string& t) { return t.substr(0, t.size() / 2); };
    // The result is still valid JSON, so parsing succeeds and the error has to come from reading
    // the fields. That is why this case expects the full path /children/1/rect/sizeDelta, while
    // the cut files report the root.
    const auto wrongValue = [](const std::string& t) {
        json j = json::parse(t);
        j["children"][1]["rect"]["sizeDelta"] = "wide";
        return j.dump(1);
    };
    struct Case {
        const char* file;
        std::function<std::string(const std::string&)> change;
        std::string script;
        // Only a part of the error text: the cases stop before the line number, which depends on
        // the asset's length.
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Scenes/Main.json", breakJson, "boot\n", "Stopped: Scenes/Main.json: at /: bad JSON: parse error at line "},
        {"UIPrefabs/BeginPanel.json", breakJson, "boot\nwait 1\n",
         "Stopped: UIPrefabs/BeginPanel.json: at /: bad JSON: parse error at line "},
        {"UIPrefabs/BeginPanel.json", wrongValue, "boot\nwait 1\n",
         "Stopped: UIPrefabs/BeginPanel.json: at /children/1/rect/sizeDelta: expected an array of 2 numbers"},
        // Read only when the store first opens: the game stops there, not on.
        {"UIPrefabs/StorePanel.json", breakJson, "boot\nclick BeginPanel/ShopBtn\nwait 1\nexpect active StorePanel true\n",
         "Stopped: UIPrefabs/StorePanel.json: at /: bad JSON: parse error at line "},
        {"Data/SkinData.json", breakJson, "boot\nwait 1\n", "Stopped: Data/SkinData.json: at /: bad JSON: parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::TempDir dir;
        const fs::path assets = CopyAssetsChanging(dir.path(), c.file, c.change);
        const Played p = PlayScenario(dir.path(), assets, c.script);
        EXPECT_EQ(p.status, 1) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
}

// Level data of the right type but no sense, and a level that is missing, stop the program when it
// starts, naming the file and the place in it that holds the mistake, even for a level played later.
TEST(BadData, LevelDataThatMakesNoSenseStopsTheProgramAtItsStartNamingTheFileAndPlace) {
    // Builds a change that sets one field in every entry for the given component. The inner
    // function captures by value because it is called after setChange has returned, when the
    // parameters are gone.
    const auto setChange = [](const std::string& component, const std::string& field, json value) {
        return [=](const std::string& t) {
            json j = json::parse(t);
            for (json& change : j["changes"])
                if (change["component"] == component) change["fields"][field] = value;
            return j.dump(1);
        };
    };
    // Looks up the entry's position in the real asset, so the expected path still fits when the
    // scene's changes are reordered. It gives the first match; with no match the "?" ends up in
    // the expected text, which then fails visibly.
    const auto changeIndex = [](const std::string& file, const std::string& component) {
        std::ifstream in(fs::path(AssetsDir()) / file);
        const json j = json::parse(in);
        for (size_t i = 0; i < j["changes"].size(); ++i)
            if (j["changes"][i]["component"] == component) return std::to_string(i);
        return std::string("?");
    };
    // Two of the cases below damage the same Dunes entry and share this index.
    const std::string gameInfo = changeIndex("Scenes/Dunes.json", "GameInfo");
    struct Case {
        const char* file;
        std::function<std::string(const std::string&)> change;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"Scenes/Dunes.json", setChange("GameInfo", "creatMoneyNum", -100),
         "Stopped: Scenes/Dunes.json: at /changes/" + gameInfo +
             "/fields/creatMoneyNum: -100 is outside the sensible values of \"creatMoneyNum\""},
        {"Scenes/Frost.json", setChange("GameInfo", "powerToSpeedValue", 1e30),
         "Stopped: Scenes/Frost.json: at /changes/" + changeIndex("Scenes/Frost.json", "GameInfo") +
             "/fields/powerToSpeedValue: 1e+30 is outside"},
        {"Scenes/Dunes.json", setChange("GameInfo", "noSuchField", 1),
         "Stopped: Scenes/Dunes.json: at /changes/" + gameInfo + "/fields/noSuchField: unknown field"},
        {"build.json",
         [](const std::string&) { return std::string(R"({"scenes": ["Scenes/Main", "Scenes/Dunes", "Scenes/Nope"]})"); },
         "build.json: at /scenes/2: no scene \"Scenes/Nope\""},
        {"Data/SkinData.json",
         [](const std::string& t) {
             // Entry 4 takes over the index of entry 2, and the later entry is the one reported.
             // The expected text also relies on entry 2 of the asset having the index 2.
             json j = json::parse(t);
             j["mSkinDatas"][4]["index"] = j["mSkinDatas"][2]["index"];
             return j.dump(1);
         },
         "Stopped: Data/SkinData.json: at /mSkinDatas/4/index: skin index 2 is already the index of entry 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        testing_support::TempDir dir;
        const fs::path assets = CopyAssetsChanging(dir.path(), c.file, c.change);
        // The script only boots, with no click and no wait, so the error has to appear without any
        // level being played.
        const Played p = PlayScenario(dir.path(), assets, "boot\n");
        EXPECT_EQ(p.status, 1) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
}

}  // namespace
