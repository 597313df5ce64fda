// The scenario runner on a fixture scene: every command, failures with "line N: ", parse errors.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/ScenarioHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene3d/Camera.h"

using namespace engine;

namespace {

// Counts presses that land inside its UI rectangle.
class TapCounter : public Component {
    ENGINE_COMPONENT(TapCounter)
public:
    int taps = 0;
    static void Describe(Fields& f) { f.Field("taps", &TapCounter::taps); }
    void Update() override {
        // Only a press is looked at, so a pointer dragged onto the rectangle while held adds
        // nothing.
        if (!Input::pointerDown()) return;
        // The cast needs a UI object; the fixture puts this component on Button, which has a
        // rectangle.
        auto* rt = static_cast<RectTransform*>(transform());
        if (rt->worldRect().Contains(Input::pointerPosition())) ++taps;
    }
};
ENGINE_DEFINE_TYPE(TapCounter)

// A virtual stick: while the pointer is held, walk toward where it was dragged.
class Walker : public Component {
    ENGINE_COMPONENT(Walker)
public:
    float speed = 2.0f;
    std::string lastKey;
    static void Describe(Fields& f) {
        f.Field("speed", &Walker::speed);
        f.Field("lastKey", &Walker::lastKey);
    }
    // Keys are handled first because the pointer checks below return early. The start point is
    // stored in the frame of the press, before the drag is measured, so a new press never uses the
    // old start.
    void Update() override {
        if (Input::GetKeyDown(Key::V)) lastKey = "V";
        if (Input::GetKeyDown(Key::Escape)) Application::Quit();
        if (Input::pointerDown()) start_ = Input::pointerPosition();
        if (!Input::pointerHeld()) return;
        glm::vec2 d = Input::pointerPosition() - start_;
        // A drag shorter than one pixel gives no step. This also keeps normalize away from a zero
        // vector, which it would divide by zero, as happens in the very frame of the press.
        if (glm::length(d) < 1.0f) return;
        d = glm::normalize(d);
        // Screen x becomes world x and screen y becomes world z, with the height kept. The drag's
        // length does not matter: at speed 2 and 1/60 s a frame, each step is 1/30 of a unit.
        transform()->SetPosition(transform()->position() + glm::vec3(d.x, 0, d.y) * speed * Time::deltaTime());
    }

private:
    // Where the current press began, in screen pixels; it stays put while the pointer is held.
    glm::vec2 start_{0.0f};
};
ENGINE_DEFINE_TYPE(Walker)

class Label : public Component {
    ENGINE_COMPONENT(Label)
public:
    // The string that "expect text" and "print text" find on the button, markup and all.
    std::string text;
    static void Describe(Fields& f) { f.Field("text", &Label::text); }
};
ENGINE_DEFINE_TYPE(Label)


class FixtureHost : public snack::ScenarioHost {
public:
    // Lets a test prove that a script refused by the parser never started the game.
    int boots = 0;

    // Builds a new engine and fills it from scene text held here, so no asset files are needed.
    // The preferences are left alone, so what a script sets before "boot" is still there
    // afterwards.
    bool Boot() override {
        ++boots;
        // The three types are fetched from the registry before the scene is read, because the
        // scene text refers to them by name.
        TypeRegistry::Get<TapCounter>();
        TypeRegistry::Get<Walker>();
        TypeRegistry::Get<Label>();
        engine_ = std::make_unique<Engine>();
        // The two children of Shops share the name Orange on purpose, for the index tests. Hidden
        // is there but inactive, which must be told apart from an object that does not exist.
        engine_->ReplaceActiveScene(ReadSceneText(R"({"objects": [
          {"name": "Canvas", "rect": {"pivot": [0, 0], "sizeDelta": [540, 960]}, "children": [
            {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
              {"name": "Button", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100],
                "anchoredPosition": [0, 200]}, "components": [{"type": "TapCounter"}, {"type": "Label", "text": "Go <b>now</b>"}]},
              {"name": "Hidden", "active": false, "rect": {}}]}]},
          {"name": "Player", "tag": "Player", "components": [{"type": "Walker"}]},
          {"name": "Shops", "children": [{"name": "Orange", "transform": {"position": [1.5, 0, 2]}},
                                          {"name": "Orange", "transform": {"position": [-3, 0, 0]}}]}]})",
                                                  "fixture.json"));
        // One frame runs inside the boot, so the commands that follow meet a scene that has
        // already been updated once.
        StepFrame();
        return true;
    }
    // The step is fixed and does not follow the real clock, so results repeat: a quarter of a
    // second is 15 frames. An engine must have been booted.
    void StepFrame() override { engine_->Frame(1.0f / 60); }
    // Before the boot there is no engine to ask, so a spare state is handed out. Boot does not
    // carry it over into the engine's own input.
    InputState& input() override { return engine_ ? engine::InputSystem::Of(*engine_) : pending_; }
    IPreferences& Prefs() override { return prefs_; }
    glm::ivec2 screenSize() const override { return {540, 960}; }
    // Losing focus pauses the engine, which the focus test relies on to hold the player still. It
    // needs a booted engine.
    void SetFocus(bool focused) override { engine_->SetPaused(!focused); }
    // The null check comes first, so a host that has not been booted simply answers no.
    bool quitRequested() const override { return engine_ && engine_->quitRequested; }
    // There is nothing to draw with, so it reports failure with a reason and writes no file.
    bool Screenshot(const std::filesystem::path&, std::string& error) override {
        error = "no renderer in this fixture";
        return false;
    }

private:
    MemoryPreferences prefs_;
    InputState pending_;
    std::unique_ptr<Engine> engine_;
};

// The status is 0 for a run that passed, 1 for a command or expectation that failed, and 2 for a
// script that did not parse.
struct RunResult {
    int status;
    std::string out, err;
};

// Each call without a host makes a new one, so no preferences or objects pass from one script to
// the next. The temporary lives until the call is over, and the texts are copied out before then.
RunResult RunScript(const std::string& script, FixtureHost&& host = FixtureHost()) {
    std::ostringstream out, err;
    snack::ScenarioRunner runner(host, out, err);
    const int status = runner.RunText(script);
    return {status, out.str(), err.str()};
}

}  // namespace

TEST(ScenarioRunner, CommandsDriveTheFixtureAndExpectationsPass) {
    // On the 540x960 screen, tap 0.5 0.7083 lands at about (270, 680), the button's centre, with y
    // counted from the bottom; 0.1 0.1 is (54, 96), outside it. The limits 1.3 and 1.8 let walkto
    // stop a little short of the orange at (1.5, 2). The half-second drag to the right can then
    // add about one unit in x.
    const RunResult r = RunScript(R"(# every command once
prefs set PlayerMoney 25
prefs set Name "Snack Fan"
boot
expect prefs PlayerMoney == 25
expect prefs Name == "Snack Fan"
expect active Panel/Button true
expect active Panel/Hidden false
expect active Panel/Nowhere false
click Panel/Button
expect object Panel/Button.TapCounter.taps == 1
tap 0.5 0.7083
expect object Panel/Button.TapCounter.taps == 2
tap 0.1 0.1
expect object Panel/Button.TapCounter.taps == 2
expect text Panel/Button == "Go <b>now</b>"
key V
expect object Player.Walker.lastKey == "V"
walkto Shops/Orange
expect object Player.position.x > 1.3
expect object Player.position.z > 1.8
press 0.5 0.5
move 0.6 0.5 0.5
release
wait 0.25
expect object Player.position.x > 1.6
print prefs
print object Player
print text Panel/Button
)");
    EXPECT_EQ(r.status, 0) << r.err;
    // Name is printed before PlayerMoney although it was set second, and the number stands without
    // quotes.
    EXPECT_NE(r.out.find(R"({"prefs":{"Name":"Snack Fan","PlayerMoney":25}})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("name":"Player")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("value":"Go <b>now</b>")"), std::string::npos);
}

TEST(ScenarioRunner, AnIndexPicksOneOfTheObjectsThatShareAName) {
    // A name without an index means the first match. An index past the end, one that is not a
    // number and an unclosed bracket all parse and find no object, so those lines pass as "not
    // active" and the script still ends with 0.
    const RunResult r = RunScript(R"(boot
expect object Shops/Orange.position.x == 1.5
expect object Shops/Orange[0].position.x == 1.5
expect object Shops/Orange[1].position.x == -3
expect object Shops[0]/Orange[1].position.x == -3
expect active Shops/Orange[2] false
expect active Shops/Orange[x] false
expect active Shops/Orange[1 false
expect active Panel[0]/Button[0] true
expect active Panel[1]/Button false
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ScenarioRunner, FailuresExitOneWithTheLineWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"boot\nexpect prefs Missing == 3\n", "line 2: expected prefs Missing == 3, found no value"},
        {"prefs set A 4\nboot\n\nexpect prefs A > 5\n", "line 4: expected prefs A > 5, found 4"},
        {"boot\nexpect text Panel/Button == \"Stop\"\n", "line 2: expected text of Panel/Button == \"Stop\", found \"Go <b>now</b>\""},
        {"boot\nexpect active Panel/Button false\n", "line 2: expected Panel/Button to be not active, found active"},
        {"boot\nexpect object Player.position.y >= 1\n", "line 2: expected Player.position.y >= 1, found 0"},
        {"boot\nclick Panel/Hidden\n", "line 2: click Panel/Hidden: the object is not active"},
        {"boot\nclick Panel/Ghost\n", "line 2: click Panel/Ghost: no such object"},
        {"boot\nwalkto Shops/Nowhere\n", "line 2: walkto Shops/Nowhere: no such object"},
        {"wait 1\n", "line 1: the game is not running yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = RunScript(c.script);
        EXPECT_EQ(r.status, 1);
        // Only part of the output is matched, so text around the message does not break the test.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(ScenarioRunner, AScriptThatDoesNotParseExitsTwoBeforeRunningAnything) {
    struct Case {
        const char* faulty;  // follows three good lines that set a value, boot and print
        const char* message;
    };
    // A repeat that is never closed is reported at its own line, not at the end of the script,
    // while a faulty "end" is reported where it stands. In the last case the block alone makes
    // 10000 x 10 = 100,000 taps, on top of the 10,000 before it.
    const std::vector<Case> cases = {
        {"fly 1 2\n", "line 4: unknown command \"fly\""},
        {"expect prefs A ~ 3\n", "line 4: unknown comparison \"~\" (use == != < <= > >=)"},
        {"tap 0.5\n", "line 4: expected \"tap X Y [TIMES]\""},
        {"wait soon\n", "line 4: \"soon\" is not a number"},
        {"expect text X == \"open\n", "line 4: unterminated string"},
        {"expect object Player == 1\n", "line 4: expected \"expect object PATH.FIELD OP VALUE\""},
        {"prefs get A\n", "line 4: expected \"prefs set KEY VALUE\""},
        {"focus\n", "line 4: expected \"focus lost|gained\""},
        {"focus away\n", "line 4: expected \"focus lost|gained\""},
        {"tap 0.5 0.5 0\n", "line 4: \"0\" is not a count from 1 to 10000"},
        {"tap 0.5 0.5 2.5\n", "line 4: \"2.5\" is not a count from 1 to 10000"},
        {"repeat\n", "line 4: expected \"repeat TIMES\""},
        {"repeat 10001\nend\n", "line 4: \"10001\" is not a count from 1 to 10000"},
        {"repeat 2\ntap 0.5 0.5\n", "line 4: \"repeat\" without an \"end\""},
        {"end\n", "line 4: \"end\" without a \"repeat\""},
        {"repeat 2\nwait 1\nend now\n", "line 6: expected \"end\""},
        // The inner block unfolds to 10,000 commands; the outer one would make a hundred million.
        {"repeat 10000\nrepeat 10000\nwait 0\nend\nend\n", "line 4: the repeat makes more than 100000 commands"},
        {"wait 0\ntap 0.5 0.5 10000\nrepeat 10000\ntap 0.5 0.5 10\nend\n",
         "line 6: the repeat makes more than 100000 commands"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faulty);
        FixtureHost host;
        std::ostringstream out, err;
        snack::ScenarioRunner runner(host, out, err);
        // The good lines would leave a preference, a boot and some output behind if they ran. The
        // checks below look for each trace, so the whole script has to be parsed before its first
        // command.
        EXPECT_EQ(runner.RunText(std::string("prefs set Ran 1\nboot\nprint prefs\n") + c.faulty), 2);
        // Comparing the whole text also shows that just one error is reported for a script.
        EXPECT_EQ(err.str(), std::string(c.message) + "\n");
        EXPECT_EQ(out.str(), "") << "nothing was printed";
        EXPECT_EQ(host.boots, 0) << "the game was never started";
        EXPECT_FALSE(host.Prefs().HasKey("Ran")) << "no value was set";
    }
}

TEST(ScenarioRunner, RepeatsRunTheirCommandsOverAndAFailureNamesTheLineWritten) {
    // The count adds up as 3 taps first, then two rounds of one click and three taps: 3 + 2 * (1 +
    // 3) = 11. The indented lines, the comment and the empty inner block must change nothing.
    const RunResult r = RunScript(R"(boot
tap 0.5 0.7083 3
expect object Panel/Button.TapCounter.taps == 3
repeat 2
  click Panel/Button
  repeat 3
    tap 0.5 0.7083
  end
  # an empty block runs nothing
  repeat 4
  end
end
expect object Panel/Button.TapCounter.taps == 11
)");
    EXPECT_EQ(r.status, 0) << r.err;

    // The first round leaves one tap and passes; the second finds 2 and fails.
    const RunResult failed = RunScript(R"(boot
repeat 3
click Panel/Button
expect object Panel/Button.TapCounter.taps < 2
end
)");
    EXPECT_EQ(failed.status, 1);
    // The line is the one in the script, though the failing command is the fifth one carried out.
    // The exact match also shows that the run stops there: a third round would have added a
    // message with 3 taps.
    EXPECT_EQ(failed.err, "line 4: expected Panel/Button.TapCounter.taps < 2, found 2\n");
}

TEST(ScenarioRunner, APointFarOutsideTheScreenIsAParseError) {
    // Each script has one coordinate beyond the accepted span: 2.01 and -1.5 are refused here,
    // while -1 and 2 are taken at the end of the test.
    for (const char* script : {"boot\nmove 1e38 -1e38\n", "boot\npress 0.5 2.01\n", "boot\ntap -1.5 0.5\n",
                               "boot\nmove 0.5 -3 0.5\n"}) {
        SCOPED_TRACE(script);
        const RunResult r = RunScript(script);
        EXPECT_EQ(r.status, 2);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("is far outside the screen"), std::string::npos) << r.err;
    }
    // A little past an edge is a drag off the screen, and is taken.
    const RunResult r = RunScript("boot\npress 0.5 0.5\nmove -1 2 0.1\nrelease\nexpect active BeginPanel false\n");
    // The fixture has no BeginPanel, so the script's last expectation holds and the run can fail
    // only over the moves themselves.
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ScenarioRunner, AwayFromFocusNothingMovesAndAQuitEndsTheRunWithStatusZero) {
    // A quarter second of walking at 2 units a second gives about 0.5, so the limit of 0.6 would
    // be broken if the one-second wait moved the player too. Walker quits on Escape, and the last
    // line could never hold, so status 0 proves that nothing after the quit is checked.
    const RunResult r = RunScript(R"(boot
press 0.5 0.5
move 0.6 0.5 0.25
focus lost
wait 1
expect object Player.position.x < 0.6
focus gained
key Escape
expect object Player.position.x > 100
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("line 8: the game quit"), std::string::npos) << r.out;
}

// print object says where a thing is on screen: a UI element's rectangle, or the main camera's point.
TEST(ScenarioRunner, PrintObjectGivesWhereItIsOnScreen) {
    FixtureHost host;
    std::ostringstream out, err;
    snack::ScenarioRunner runner(host, out, err);
    // The same runner is used again further down without a second boot, so the camera added by
    // hand joins the scene made here.
    ASSERT_EQ(runner.RunText("boot\nprint object Shops/Orange\n"), 0) << err.str();
    EXPECT_EQ(out.str().find("\"screen\""), std::string::npos) << "no camera, no screen point: " << out.str();

    GameObject* eye = GameObject::Create("Eye");
    // The tag is set because the screen point is worked out from the main camera. With the camera
    // at z -8 and the orange at z 2, the depth expected below is 10.
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({1.5f, 0.0f, -8.0f});  // looking along +z straight at the first orange
    eye->AddComponent<Camera>();
    // The size is static, shared by all cameras, so it is set to the fixture's screen here and
    // changed back at the end of the test.
    Camera::SetScreenSize(540, 960);
    // Drops what the first print wrote, so that the first line read below belongs to the button.
    out.str("");
    ASSERT_EQ(runner.RunText("print object Panel/Button\nprint object Shops/Orange\nprint object Eye\n"), 0) << err.str();
    // Each print writes one line, so the three lines come in the order of the commands.
    std::istringstream lines(out.str());
    std::string button, orange, self;
    std::getline(lines, button);
    std::getline(lines, orange);
    std::getline(lines, self);
    // The button: 200 x 100, centred 200 above the middle of a 540 x 960 canvas at the origin.
    EXPECT_NE(button.find(R"("position":[270.0,680.0,0.0])"), std::string::npos) << button;
    EXPECT_NE(button.find(R"("screenRect":[170.0,630.0,370.0,730.0])"), std::string::npos) << button;
    EXPECT_EQ(button.find("\"screen\""), std::string::npos) << button;
    // The orange straight ahead in the middle of the screen, 10 units in front; the camera itself at depth 0.
    EXPECT_NE(orange.find(R"("screen":[270.0,480.0,10.0])"), std::string::npos) << orange;
    EXPECT_EQ(orange.find("screenRect"), std::string::npos) << orange;
    // A point in the camera itself has no direction to project, so the middle of the screen is
    // expected for it and not a division by zero.
    EXPECT_NE(self.find(R"("screen":[270.0,480.0,0.0])"), std::string::npos) << self;
    // Later tests in the same process would otherwise go on with this fixture's screen size.
    Camera::SetScreenSize(1080, 1920);
}
