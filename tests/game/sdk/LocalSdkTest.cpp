// The local backends: settings from the assets folder, the social failure switch, and analytics events
// appended as JSON lines to the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/sdk/LocalAnalyticsSdk.h"
#include "game/sdk/LocalAttributionSdk.h"
#include "game/sdk/LocalSocialSdk.h"
#include "game/sdk/SDKInit.h"
#include "game/sdk/Sdk.h"
#include "game/sdk/SdkConfig.h"
#include "game/sdk/SdkSettings.h"
#include "game/sdk/SdkTypes.h"
#include "tests/support/AssetsDir.h"
#include "tests/support/TempDir.h"

using engine::LogLevel;

namespace {

// Gives the lines without their line ends. A file that cannot be opened gives an empty list, so a
// size check on the result also covers a file that was never written.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Installs the three local services for each test and gives it two temporary folders: one plays
// the assets folder with the settings, the other holds the recorded events. Tests write the
// settings first and then build an engine on that folder.
class LocalSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSdkTypes();
        Sdk::SetSocial(&social);
        Sdk::SetAttribution(&attribution);
        Sdk::SetAnalytics(&analytics);
        // Only the path is set and the "save" folder itself is not created, so a test can tell
        // whether the service made it, or put something else in its place.
        SdkSettings::dataFolder = (data.path() / "save").string();
    }
    // The services are members of the fixture, so the global pointers are cleared before those
    // members are destroyed.
    void TearDown() override {
        Sdk::SetSocial(nullptr);
        Sdk::SetAttribution(nullptr);
        Sdk::SetAnalytics(nullptr);
        SdkSettings::dataFolder.clear();
    }
    // Takes the bare JSON members without braces, and at least one of them, because a comma is
    // written in front. Passing "socialAppId": "1" gives {"type": "SdkConfig", "socialAppId":
    // "1"}.
    void WriteConfig(const std::string& fields) {
        assets.Write("Config/Sdk.json", R"({"type": "SdkConfig", )" + fields + "}");
    }
    engine::EngineConfig Config() const { return {.assetsRoot = assets.path().string()}; }

    testing_support::TempDir assets;
    testing_support::TempDir data;
    LocalSocialSdk social;
    LocalAttributionSdk attribution;
    LocalAnalyticsSdk analytics;
};

}  // namespace

TEST_F(LocalSdkTest, TheSettingsFileCanMakeTheSocialServiceFailWhileTheOthersStart) {
    WriteConfig(R"("socialAppId": "100000000000001", "socialFailInit": true, "attributionAppId": "app.example")");
    engine::Engine engine(Config());
    // Set up after the engine, so it collects only what is logged from here on.
    engine::CaptureLogSink logs;
    engine::GameObject::Create("SDK")->AddComponent<SDKInit>();
    engine.Frame(1.0f / 60);

    // Exactly one line, and only at information level: a social service that fails to start is not
    // treated as an error, and the other two start regardless.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Info);
    EXPECT_EQ(logs.lines[0].message, "Failed to Initialize the Social SDK");
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 0);
    EXPECT_EQ(attribution.StartCount(), 1);
    EXPECT_EQ(attribution.AppId(), "app.example");
    EXPECT_TRUE(analytics.IsInitialized());
}

TEST_F(LocalSdkTest, AWorkingSocialServiceIsActivatedOncePerSceneStart) {
    WriteConfig(R"("socialAppId": "100000000000001", "attributionAppId": "app.example")");
    engine::Engine engine(Config());
    engine::CaptureLogSink logs;
    // Each pass adds another SDKInit to the same engine while the earlier ones stay. A total of 3
    // after three frames therefore also means that none of them activates the service a second
    // time.
    for (int scene = 0; scene < 3; ++scene) {
        engine::GameObject::Create("SDK")->AddComponent<SDKInit>();
        engine.Frame(1.0f / 60);
    }
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.AppId(), "100000000000001");
    EXPECT_EQ(social.ActivationCount(), 3);
    EXPECT_EQ(attribution.StartCount(), 3);
    EXPECT_TRUE(logs.lines.empty());
}

// No settings are written at all. The error names the file and the warning names the empty app id,
// while attribution and analytics still come up.
TEST_F(LocalSdkTest, MissingSettingsAreReportedAndTheSocialServiceStaysDown) {
    engine::Engine engine(Config());
    engine::CaptureLogSink logs;
    engine::GameObject::Create("SDK")->AddComponent<SDKInit>();
    engine.Frame(1.0f / 60);
    EXPECT_GE(logs.Count(LogLevel::Error, "Config/Sdk"), 1);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "socialAppId"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "Failed to Initialize the Social SDK"));
    EXPECT_EQ(attribution.StartCount(), 1);
    EXPECT_TRUE(analytics.IsInitialized());
}

TEST_F(LocalSdkTest, ProgressionEventsAreAppendedAsJsonLines) {
    WriteConfig(R"("socialAppId": "1", "analyticsFile": "events.jsonl")");
    engine::Engine engine(Config());
    analytics.Initialize();
    analytics.NewProgressionEvent(ProgressionStatus::Start, "StartGame");
    analytics.NewProgressionEvent(ProgressionStatus::Undefined, "StartRun and ClickCount:42");
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "RunComplete");

    const auto lines = ReadLines(data.path() / "save" / "events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"Start", "StartGame"}, {"Undefined", "StartRun and ClickCount:42"}, {"Complete", "RunComplete"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(j.at("status"), expected[i].first);
        EXPECT_EQ(j.at("event"), expected[i].second);
        EXPECT_TRUE(j.at("time").is_number_integer());
        // Parsing loses the order of the members, so this looks at the raw text. Searching
        // backwards from position 0 can match only at the very start of the line.
        EXPECT_EQ(lines[i].rfind(R"({"status":)", 0), 0u) << "status comes first: " << lines[i];
    }
    // The events kept in memory are the same text as the lines on disk, in the same order.
    EXPECT_EQ(analytics.RecentLines(), lines);
}

TEST_F(LocalSdkTest, ErasingForgetsTheEventsFileAndTheKeptEventsAndLaterEventsStartANewFile) {
    WriteConfig(R"("socialAppId": "1", "analyticsFile": "events.jsonl")");
    engine::Engine engine(Config());
    engine::CaptureLogSink logs;
    analytics.Initialize();
    const std::filesystem::path file = data.path() / "save" / "events.jsonl";
    // Erasing with no file present has to pass quietly; the log is checked for that at the end.
    analytics.EraseRecordedEvents();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing recorded yet: nothing to erase, and no error";

    analytics.NewProgressionEvent(ProgressionStatus::Start, "StartGame");
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "RunComplete");
    ASSERT_EQ(ReadLines(file).size(), 2u);
    analytics.EraseRecordedEvents();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(analytics.RecentLines().empty());

    analytics.NewProgressionEvent(ProgressionStatus::Start, "StartGame");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("StartGame"), std::string::npos);
    // One line in both places shows that the list in memory starts again together with the file.
    EXPECT_EQ(analytics.RecentLines(), lines);
    EXPECT_TRUE(logs.lines.empty());
}

// The events file named in the settings stays inside the data folder whatever the settings say.
TEST_F(LocalSdkTest, AnEventsFileOutsideTheDataFolderIsRefused) {
    struct Row {
        const char* name;
        const char* written;  // where the event lands, inside "save"
        bool refused;
    };
    // Refused names fall back to analytics.jsonl in the data folder. The third row starts inside
    // the folder but climbs out of it, and the fourth names a folder and no file. The last row
    // shows that a subfolder is allowed.
    const Row rows[] = {
        {"../x.jsonl", "analytics.jsonl", true},
        {"/tmp/abs.jsonl", "analytics.jsonl", true},
        {"runs/../../x.jsonl", "analytics.jsonl", true},
        {"runs/", "analytics.jsonl", true},
        {"runs/events.jsonl", "runs/events.jsonl", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Four rows write to the same analytics.jsonl, so without this the second would already
        // find two lines.
        std::filesystem::remove_all(data.path() / "save");
        WriteConfig(std::string(R"("socialAppId": "1", "analyticsFile": ")") + row.name + "\"");
        engine::Engine engine(Config());
        engine::CaptureLogSink logs;
        // A new service for each row, so that no file name chosen for an earlier row carries over.
        LocalAnalyticsSdk sdk;
        sdk.Initialize();
        sdk.NewProgressionEvent(ProgressionStatus::Start, "StartGame");
        EXPECT_EQ(ReadLines(data.path() / "save" / row.written).size(), 1u);
        // The message quotes the name as it stands in the settings, and an accepted name must not
        // produce it.
        EXPECT_EQ(logs.Count(LogLevel::Error, std::string("the events file \"") + row.name +
                                                  "\" named in Config/Sdk.json is not a file name inside the data folder"),
                  row.refused ? 1 : 0);
    }
    // Both climbing rows would have put their file here, one level above "save".
    EXPECT_FALSE(std::filesystem::exists(data.path() / "x.jsonl"));
}

TEST_F(LocalSdkTest, AnUnwritableEventsFileIsReportedOnce) {
    // A plain file takes the name of the data folder, so no events file can be created beneath it.
    data.Write("save", "a file where the data folder should be");
    engine::CaptureLogSink logs;
    for (int i = 0; i < 3; ++i) analytics.NewProgressionEvent(ProgressionStatus::Start, "StartGame");
    // Three failed writes but a single line in the log, so a broken disk does not flood it.
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "Analytics: cannot append to"));
    EXPECT_EQ(analytics.RecentLines().size(), 3u) << "the events are still kept in memory";
}

TEST_F(LocalSdkTest, WithoutADataFolderEventsStayInMemory) {
    // Undoes what SetUp chose. An empty path means that nothing is written to disk.
    SdkSettings::dataFolder.clear();
    LocalAnalyticsSdk memoryOnly;
    engine::CaptureLogSink logs;
    // Three events more than are kept, so E0, E1 and E2 drop out and E3 becomes the oldest.
    for (size_t i = 0; i < LocalAnalyticsSdk::kMaxRecent + 3; ++i)
        memoryOnly.NewProgressionEvent(ProgressionStatus::Start, "E" + std::to_string(i));
    ASSERT_EQ(memoryOnly.RecentLines().size(), LocalAnalyticsSdk::kMaxRecent);
    // The quotes are part of the search, so that E30 cannot pass for E3.
    EXPECT_NE(memoryOnly.RecentLines().front().find("\"E3\""), std::string::npos);
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "save"));
}

TEST_F(LocalSdkTest, TheShippedSettingsLoadAndLetEveryServiceStart) {
    // Uses the game's own assets folder instead of the temporary one, so an edit that breaks the
    // real settings file shows up here.
    engine::Engine engine(engine::EngineConfig{.assetsRoot = testing_support::AssetsDir()});
    engine::CaptureLogSink logs;
    const auto config = SdkConfig::Load();
    EXPECT_FALSE(config->socialFailInit);
    EXPECT_FALSE(config->socialAppId.empty());
    EXPECT_FALSE(config->attributionAppId.empty());
    engine::GameObject::Create("SDK")->AddComponent<SDKInit>();
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 1);
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // line to show.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front().message;
}
