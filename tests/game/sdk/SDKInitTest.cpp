// SDKInit's start: the order of the three services' steps, the social failure line, and later starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/sdk/SDKInit.h"
#include "game/sdk/Sdk.h"

using engine::LogLevel;

namespace {

// Runs SDKInit against three fakes that write into one shared call list, so the order across
// services can be compared as a single vector. The fixture installs the fakes through Sdk's
// setters before a test and removes them after it, and StartOne adds the component and runs the
// frame in which it starts. FakeSocial can answer its Init at once or hold the callback, which
// lets a test place the answer after the other services' steps, or after the object is gone.
constexpr const char* kFailLine = "Failed to Initialize the Social SDK";

struct Calls {
    std::vector<std::string> list;
};

class FakeSocial : public ISocialSdk {
public:
    explicit FakeSocial(Calls& calls) : calls_(calls) {}
    bool initialized = false;
    bool initSucceeds = true;
    bool answerLater = false;  // keep the callback until Answer()
    std::function<void()> pending;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done) override {
        calls_.list.push_back("social.Init");
        // Stored before the immediate answer, because Answer() takes the callback from here.
        pending = std::move(done);
        if (!answerLater) Answer();
    }
    void ActivateApp() override { calls_.list.push_back("social.ActivateApp"); }
    void Answer() {
        // The callback carries no result, so the outcome has to be readable through
        // IsInitialized() before it runs.
        initialized = initSucceeds;
        calls_.list.push_back("social.answer");
        auto done = std::move(pending);
        // A moved-from std::function has no specified content, so it is emptied by hand; a second
        // Answer() then finds nothing to call.
        pending = nullptr;
        if (done) done();
    }

private:
    Calls& calls_;
};

class FakeAttribution : public IAttributionSdk {
public:
    explicit FakeAttribution(Calls& calls) : calls_(calls) {}
    void Start() override { calls_.list.push_back("attribution.Start"); }

private:
    Calls& calls_;
};

class FakeAnalytics : public IAnalyticsSdk {
public:
    explicit FakeAnalytics(Calls& calls) : calls_(calls) {}
    void Initialize() override { calls_.list.push_back("analytics.Initialize"); }
    void NewProgressionEvent(ProgressionStatus, std::string_view) override {}

private:
    Calls& calls_;
};

class SDKInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sdk::SetSocial(&social);
        Sdk::SetAttribution(&attribution);
        Sdk::SetAnalytics(&analytics);
    }
    void TearDown() override {
        Sdk::SetSocial(nullptr);
        Sdk::SetAttribution(nullptr);
        Sdk::SetAnalytics(nullptr);
    }
    // Makes an SDKInit and runs the frame in which it starts.
    SDKInit* StartOne(const std::string& name = "SDK") {
        auto* init = engine::GameObject::Create(name)->AddComponent<SDKInit>();
        engine.Frame(1.0f / 60);
        return init;
    }

    engine::Engine engine;
    // Declared before the fakes, which bind a reference to it as they are constructed.
    Calls calls;
    FakeSocial social{calls};
    FakeAttribution attribution{calls};
    FakeAnalytics analytics{calls};
};

}  // namespace

TEST_F(SDKInitTest, StartRunsTheThreeStepsInOrderInOneFrame) {
    struct Row {
        const char* what;
        bool alreadyInitialized;
        // Without effect in the first row, where Init is not called.
        bool initSucceeds;
        std::vector<std::string> expected;
        int failLines;
    };
    const Row rows[] = {
        {"social already up", true, true, {"social.ActivateApp", "attribution.Start", "analytics.Initialize"}, 0},
        {"social starts",
         false,
         true,
         {"social.Init", "social.answer", "social.ActivateApp", "attribution.Start", "analytics.Initialize"},
         0},
        {"social fails", false, false, {"social.Init", "social.answer", "attribution.Start", "analytics.Initialize"}, 1},
    };
    // The objects of earlier rows stay in the engine, so the exact list also shows that they do
    // not run their steps again.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        calls.list.clear();
        social.initialized = r.alreadyInitialized;
        social.initSucceeds = r.initSucceeds;
        engine::CaptureLogSink logs;
        StartOne();
        EXPECT_EQ(calls.list, r.expected);
        EXPECT_EQ(logs.Count(LogLevel::Info, kFailLine), r.failLines);
        // With the count above, this rules out log lines other than the failure line.
        EXPECT_EQ(logs.lines.size(), static_cast<size_t>(r.failLines));
        if (r.failLines) {
            EXPECT_EQ(logs.lines[0].message, kFailLine);
        }
    }
}

TEST_F(SDKInitTest, ALateFailureStillLetsTheOtherServicesStartFirst) {
    social.answerLater = true;
    social.initSucceeds = false;
    engine::CaptureLogSink logs;
    StartOne();
    EXPECT_EQ(calls.list, (std::vector<std::string>{"social.Init", "attribution.Start", "analytics.Initialize"}));
    EXPECT_EQ(logs.lines.size(), 0u);

    social.Answer();
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Info);
    EXPECT_EQ(logs.lines[0].message, kFailLine);
}

// The fake's Init succeeds here, so a live SDKInit would go on to ActivateApp; a list holding just
// the fake's own entry shows the callback did nothing.
TEST_F(SDKInitTest, AnAnswerAfterTheObjectWentCallsNothing) {
    social.answerLater = true;
    SDKInit* init = StartOne();
    engine::Destroy(init->gameObject());
    engine.Frame(1.0f / 60);
    calls.list.clear();
    engine::CaptureLogSink logs;
    social.Answer();
    EXPECT_EQ(calls.list, (std::vector<std::string>{"social.answer"}));
    EXPECT_EQ(logs.lines.size(), 0u);
}

// The first start leaves the fake initialized, so the second one finds social up and skips Init.
TEST_F(SDKInitTest, ALaterSceneOnlyActivatesAgainAndRestartsTheOtherTwo) {
    StartOne("Scene1");
    calls.list.clear();
    StartOne("Scene2");
    EXPECT_EQ(calls.list,
              (std::vector<std::string>{"social.ActivateApp", "attribution.Start", "analytics.Initialize"}));
}
