// The game's window frames while the window is away (focus lost, minimised, in the background): the frame
// waits for the window to come back, no game time passes meanwhile, and a click made while away never
// counts as a tap. And a window resized to landscape, to 1080x1920 and back keeps the layout on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void PushClick(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

}  // namespace

// Run by WindowFramesWaitWhileTheWindowIsAway inside xvfb-run (never on its own: it is disabled).
TEST(WindowFocus, DISABLED_Child) {
    const char* data = std::getenv("SNACK_TEST_DATA");
    ASSERT_TRUE(data);
    snack::ProgramOptions options;
    options.assets = program_test::AssetsDir();
    options.dataDir = data;
    options.seed = 1;
    options.seedGiven = true;
    snack::GameRuntime runtime(options);
    ASSERT_TRUE(runtime.OpenWindow());
    std::ostringstream out, err;
    snack::ScenarioRunner runner(runtime, out, err);
    // At the start line, counting down: the clock and the taps are what a pause must hold.
    ASSERT_EQ(runner.RunText("boot\nclick BeginPanel/StartPanel\nwait 0.3\nwalkto StartLine\nwait 0.7\n"
                             "expect text StartLine/Display/Timer == \"<color=red>3\"\n"
                             "expect text SpeedShow/Num == \"<sprite=0>1\"\n"),
              0)
        << err.str();

    for (const Uint32 away : {SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERBACKGROUND}) {
        SCOPED_TRACE(away == SDL_APP_DIDENTERBACKGROUND ? "in the background" : "going to the background");
        const double before = engine::Time::time();
        Push(away);
        std::atomic<bool> back{false};
        std::thread comeBack([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            PushClick(270, 600);  // a click while away
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            back = true;
            Push(SDL_APP_DIDENTERFOREGROUND);
        });
        runtime.StepFrame();
        const bool waited = back;
        comeBack.join();
        EXPECT_TRUE(waited) << "the frame ran while the window was away";
        EXPECT_NEAR(engine::Time::time() - before, 1.0 / 60.0, 1e-9) << "one frame's time, not the time away";
        ASSERT_EQ(runner.RunText("wait 0.1\nexpect text StartLine/Display/Timer == \"<color=red>3\"\n"
                                 "expect text SpeedShow/Num == \"<sprite=0>1\"\n"),
                  0)
            << err.str();
    }
    // Back in the window, a click is a tap again.
    PushClick(270, 600);
    ASSERT_EQ(runner.RunText("wait 0.1\nexpect text SpeedShow/Num != \"<sprite=0>1\"\n"), 0) << err.str();
}

TEST(WindowFocus, WindowFramesWaitWhileTheWindowIsAway) {
    if (!program_test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    testing_support::TempDir dir;
    std::string childLog;
    const int status = program_test::RunUnderXvfb("WindowFocus.DISABLED_Child",
                                                  "SNACK_TEST_DATA='" + (dir.path() / "data").string() + "' ",
                                                  dir.path() / "child.log", childLog);
    ASSERT_EQ(status, 0) << childLog;
    EXPECT_NE(childLog.find("Focus lost: the game is paused"), std::string::npos) << childLog;
    EXPECT_NE(childLog.find("Focus back: the game goes on"), std::string::npos) << childLog;
}

namespace {

// The begin panel's corners and its big buttons lie whole inside the window.
void ExpectBeginPanelOnScreen(glm::ivec2 screen) {
    for (const char* path : {"BeginPanel/Money", "BeginPanel/Level", "BeginPanel/SettingBtn", "BeginPanel/ShopBtn",
                             "BeginPanel/StartPanel/Hint"}) {
        SCOPED_TRACE(path);
        engine::GameObject* o = snack::ScenarioRunner::FindPath(path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->transform()->isRect());
        const engine::Rect r = static_cast<engine::RectTransform*>(o->transform())->worldRect();
        EXPECT_GT(r.width, 0.0f);
        EXPECT_GE(r.x, -0.5f);
        EXPECT_GE(r.y, -0.5f);
        EXPECT_LE(r.x + r.width, static_cast<float>(screen.x) + 0.5f);
        EXPECT_LE(r.y + r.height, static_cast<float>(screen.y) + 0.5f);
    }
}

}  // namespace

// Run by ResizedWindowKeepsTheLayoutOnScreen inside xvfb-run (never on its own: it is disabled).
TEST(WindowResize, DISABLED_Child) {
    const char* data = std::getenv("SNACK_TEST_DATA");
    ASSERT_TRUE(data);
    snack::ProgramOptions options;
    options.assets = program_test::AssetsDir();
    options.dataDir = data;
    snack::GameRuntime runtime(options);
    ASSERT_TRUE(runtime.OpenWindow());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    ExpectBeginPanelOnScreen(runtime.screenSize());
    const glm::ivec2 sizes[] = {{960, 540}, {1080, 1920}, {400, 900}, {540, 960}};  // landscape, tall, narrow, back
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        SDL_SetWindowSize(window, size.x, size.y);
        for (int i = 0; i < 150 && runtime.screenSize() != size; ++i) {  // the X server takes its time
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            runtime.StepFrame();
        }
        runtime.StepFrame();  // one layout pass at the new size
        ASSERT_EQ(runtime.screenSize(), size) << "the game follows the window's size";
        ExpectBeginPanelOnScreen(size);
    }
}

TEST(WindowResize, ResizedWindowKeepsTheLayoutOnScreen) {
    if (!program_test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    testing_support::TempDir dir;
    std::string childLog;
    const int status = program_test::RunUnderXvfb("WindowResize.DISABLED_Child",
                                                  "SNACK_TEST_DATA='" + (dir.path() / "data").string() + "' ",
                                                  dir.path() / "child.log", childLog);
    ASSERT_EQ(status, 0) << childLog;
}
