// Every screen shape: the expanding scaler keeps the reference rectangle whole inside the safe area, and
// SafeArea and FillScreen put panels and their backgrounds over their parts of the screen.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;

namespace {

void ExpectRect(const Rect& r, const Rect& want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-2f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-2f) << what;
}

struct ExpandCase {
    const char* name;
    glm::ivec2 screen;
    SafeInsets insets;
    float scale;         // screen pixels per canvas unit
    glm::vec2 canvas;    // canvas size in units
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

const ExpandCase kExpandCases[] = {
    {"Reference", {1080, 1920}, {}, 1.0f, {1080, 1920}},
    {"HalfReference", {540, 960}, {}, 0.5f, {1080, 1920}},
    // A 20:9 phone: the width binds, the canvas grows in height.
    {"Phone20by9", {1080, 2400}, {}, 1.0f, {1080, 2400}},
    {"Phone21by9", {1080, 2520}, {}, 1.0f, {1080, 2520}},
    // A 4:3 tablet: the height binds, the canvas grows in width.
    {"Tablet4by3", {1536, 2048}, {}, 2048.0f / 1920.0f, {1440, 1920}},
    {"Landscape", {2400, 1080}, {}, 1080.0f / 1920.0f, {2400.0f * 1920.0f / 1080.0f, 1920}},
    // Insets shrink the room the reference must fit in: here the height binds and the scale follows.
    {"LandscapeWithHomeBar", {2400, 1080}, {0, 0, 0, 60}, 1020.0f / 1920.0f, {2400.0f * 1920.0f / 1020.0f, 1080.0f * 1920.0f / 1020.0f}},
    {"NotchedPortrait", {1170, 2532}, {0, 132, 0, 102}, 1170.0f / 1080.0f, {1080, 2532.0f * 1080.0f / 1170.0f}},
    {"SideInsetsNarrowTheWidth", {1080, 2400}, {60, 0, 60, 0}, 960.0f / 1080.0f, {1080.0f * 1080.0f / 960.0f, 2400.0f * 1080.0f / 960.0f}},
};

class ExpandTest : public ui_test::UiFixture, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(ExpandTest, ReferenceFitsTheSafeAreaAndTheCanvasCoversTheScreen) {
    const ExpandCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
    Canvas::SetScreenSize(c.screen.x, c.screen.y);
    Canvas::SetSafeInsets(c.insets);

    const Canvas* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(cv->size().x, c.canvas.x, 0.05f);
    EXPECT_NEAR(cv->size().y, c.canvas.y, 0.05f);
    const Rect safe = Canvas::safeArea();
    EXPECT_LE(1080.0f * cv->scaleFactor(), safe.width + 1e-3f);
    EXPECT_LE(1920.0f * cv->scaleFactor(), safe.height + 1e-3f);
    ExpectRect(RectOf(canvas)->worldRect(), {0, 0, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)},
               "canvas");
}

INSTANTIATE_TEST_SUITE_P(Table, ExpandTest, ::testing::ValuesIn(kExpandCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SafeAreaTest : public ui_test::UiFixture {
protected:
    // A canvas that expands, with a panel root on the safe area, a control in its top-right corner, a
    // full-screen shade and a bottom bar stretched across it.
    void MakePanel() {
        canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel->AddComponent<SafeArea>();
        shade = MakeRect("Shade", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        shade->AddComponent<FillScreen>();
        corner = MakeRect("Close", panel, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
        bar = MakeRect("Bar", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* shade = nullptr;
    GameObject* corner = nullptr;
    GameObject* bar = nullptr;
};

TEST_F(SafeAreaTest, PanelKeepsInsideTheInsetsWhileItsBackgroundFillsTheScreen) {
    Canvas::SetScreenSize(1170, 2532);
    MakePanel();
    Canvas::SetSafeInsets({0, 132, 0, 102});
    const float s = 1170.0f / 1080.0f;

    ExpectRect(RectOf(panel)->worldRect(), {0, 102, 1170, 2532 - 132 - 102}, "panel");
    ExpectRect(RectOf(shade)->worldRect(), {0, 0, 1170, 2532}, "shade");
    ExpectRect(RectOf(corner)->worldRect(), {1170 - 120 * s, 2532 - 132 - 120 * s, 100 * s, 100 * s}, "corner");
    ExpectRect(RectOf(bar)->worldRect(), {0, 102, 1170, 200 * s}, "bar");
    // Only the anchors moved: what a tween animates is as the file had it.
    EXPECT_EQ(RectOf(panel)->anchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(RectOf(panel)->sizeDelta(), glm::vec2(0.0f));
}

TEST_F(SafeAreaTest, LayoutFollowsInsetAndScreenChanges) {
    MakePanel();
    // A phone turned to landscape: the notch moves to the left, the home bar stays at the bottom.
    Canvas::SetScreenSize(2400, 1080);
    Canvas::SetSafeInsets({120, 0, 0, 60});
    ExpectRect(RectOf(panel)->worldRect(), {120, 60, 2280, 1020}, "landscape panel");
    ExpectRect(RectOf(shade)->worldRect(), {0, 0, 2400, 1080}, "landscape shade");

    // Back to portrait, and the insets that come with it a frame later: the panel follows each change.
    Canvas::SetScreenSize(1080, 2400);
    ExpectRect(RectOf(panel)->worldRect(), {120, 60, 960, 2340}, "portrait, old insets");
    Canvas::SetSafeInsets({0, 100, 0, 60});
    Frame();
    ExpectRect(RectOf(panel)->worldRect(), {0, 60, 1080, 2240}, "portrait panel");
    ExpectRect(RectOf(corner)->worldRect(), {960, 2300 - 120, 100, 100}, "portrait corner");
    ExpectRect(RectOf(shade)->worldRect(), {0, 0, 1080, 2400}, "portrait shade");
}

TEST_F(SafeAreaTest, ABannerReachesTheTopEdgeAndKeepsItsBottom) {
    Canvas::SetScreenSize(1170, 2532);
    MakePanel();
    // A banner hanging 330 units from the panel's top, its title along its bottom, sliding by its y.
    GameObject* banner = MakeRect("Banner", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 330});
    banner->AddComponent<FillScreen>()->bottom = false;
    GameObject* title = MakeRect("Title", banner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120});
    Canvas::SetSafeInsets({0, 132, 0, 102});
    const float s = 1170.0f / 1080.0f;
    const float bottom = 2532 - 132 - 330 * s;
    ExpectRect(RectOf(banner)->worldRect(), {0, bottom, 1170, 2532 - bottom}, "banner");
    ExpectRect(RectOf(title)->worldRect(), {0, bottom + 40 * s, 1170, 120 * s}, "title");
    // Slid up by 100 units, as an entrance tween starts it: the whole banner moves, its top beyond the edge.
    RectOf(banner)->SetAnchoredPosition({0, 100});
    ExpectRect(RectOf(banner)->worldRect(), {0, bottom + 100 * s, 1170, 2532 - bottom}, "slid banner");
}

TEST_F(SafeAreaTest, APanelMadeLaterLandsOnTheSafeAreaAtOnce) {
    Canvas::SetScreenSize(1080, 2400);
    Canvas::SetSafeInsets({0, 90, 0, 40});
    canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
    GameObject* later = MakeRect("Later", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    later->AddComponent<SafeArea>();
    // No frame has ended: code reading positions in its first hooks already sees the safe area.
    ExpectRect(RectOf(later)->worldRect(), {0, 40, 1080, 2270}, "new panel");
}

TEST_F(SafeAreaTest, BadInsetsAreRefusedAndOversizedOnesLeaveAPixel) {
    Canvas::SetScreenSize(1080, 1920);
    Canvas::SetSafeInsets({10, 20, 30, 40});
    CaptureLogSink logs;
    Canvas::SetSafeInsets({0, -1, 0, 0});
    EXPECT_TRUE(logs.Has(LogLevel::Error, "must not be negative"));
    EXPECT_EQ(Canvas::safeInsets(), (SafeInsets{10, 20, 30, 40}));

    Canvas::SetSafeInsets({700, 0, 700, 5000});
    const Rect r = Canvas::safeArea();
    EXPECT_EQ(r.width, 1.0f);
    EXPECT_EQ(r.height, 1.0f);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, 1080.0f);
    EXPECT_LE(r.y + r.height, 1920.0f);
}

}  // namespace
