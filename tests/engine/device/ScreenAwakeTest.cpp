// Keeping the screen on: the backend hears each change of the wish once, and a backend installed while the
// screen is kept is told at once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/ScreenAwake.h"

namespace {

struct RecordingScreen final : engine::ScreenAwakeBackend {
    void KeepOn(bool on) override { heard.push_back(on); }
    std::vector<bool> heard;
};

}  // namespace

TEST(ScreenAwakeTest, TheBackendHearsOnlyChangesAndALateBackendIsToldAtOnce) {
    RecordingScreen screen;
    engine::ScreenAwake::SetBackend(&screen);
    engine::ScreenAwake::Keep(true);
    engine::ScreenAwake::Keep(true);  // a second countdown tap of the same wish
    engine::ScreenAwake::Keep(false);
    engine::ScreenAwake::Keep(false);
    engine::ScreenAwake::Keep(true);
    EXPECT_EQ(screen.heard, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(engine::ScreenAwake::kept());

    engine::ScreenAwake::SetBackend(nullptr);
    engine::ScreenAwake::Keep(false);  // heard by the null backend only
    engine::ScreenAwake::Keep(true);
    RecordingScreen late;
    engine::ScreenAwake::SetBackend(&late);
    EXPECT_EQ(late.heard, std::vector<bool>{true}) << "a page that starts mid-race keeps the screen on too";
    EXPECT_EQ(screen.heard.size(), 3u);
    engine::ScreenAwake::Keep(false);
    engine::ScreenAwake::SetBackend(nullptr);
}
