// Rectangles on a scaled canvas: anchors, pivots and the scaler place elements in screen pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;

namespace {

struct PlacementCase {
    const char* name;
    glm::ivec2 screen;
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CanvasPlacementTest : public ui_test::UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

const glm::vec2 kCenter{0.5f};

const PlacementCase kPlacements[] = {
    {"CentredAtReference", {1080, 1920}, 0, kCenter, kCenter, kCenter, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"CentredAtHalf", {540, 960}, 0, kCenter, kCenter, kCenter, {0, 0}, {200, 100}, {220, 455, 100, 50}},
    {"TopRightCornerAtReference", {1080, 1920}, 0, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120}, {760, 1770, 300, 120}},
    {"TopRightCornerAtHalf", {540, 960}, 0, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120}, {380, 885, 150, 60}},
    {"StretchedLowerHalfAtReference", {1080, 1920}, 0, {0, 0}, {1, 0.5f}, kCenter, {0, 0}, {-40, 0}, {20, 0, 1040, 960}},
    {"StretchedLowerHalfAtHalf", {540, 960}, 0, {0, 0}, {1, 0.5f}, kCenter, {0, 0}, {-40, 0}, {10, 0, 520, 480}},
    {"BottomLeftPivotOffsetAtHalf", {540, 960}, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {5, 10, 50, 25}},
    // Pivot (0, 1) with a top-centre anchor: the element hangs right and down from the point.
    {"TopCentreAnchorTopLeftPivot", {1080, 1920}, 0, {0.5f, 1}, {0.5f, 1}, {0, 1}, {0, -50}, {100, 100}, {540, 1770, 100, 100}},
    // A wide window matching halfway: exp(mean(log 16/9, log 9/16)) = 1, the canvas is the screen.
    {"WideWindowMatchHalf", {1920, 1080}, 0.5f, kCenter, kCenter, kCenter, {0, 0}, {200, 100}, {860, 490, 200, 100}},
    // Matching height on a square window: scale 1080/1920, so the canvas is 1920 units wide.
    {"SquareWindowMatchHeightTopRight", {1080, 1080}, 1, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 200}, {855, 967.5f, 225, 112.5f}},
    // Matching width on the same window: scale 1, the canvas keeps 1080 units across and loses height.
    {"SquareWindowMatchWidthStretch", {1080, 1080}, 0, {0, 0}, {1, 1}, kCenter, {0, 0}, {-100, -100}, {50, 50, 980, 980}},
};

TEST_P(CanvasPlacementTest, ElementLandsOnExpectedScreenRect) {
    const PlacementCase& c = GetParam();
    GameObject* canvas = MakeCanvas(c.match);
    GameObject* e = MakeRect("E", canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    // The screen size is applied after the tree exists: the whole tree follows.
    Canvas::SetScreenSize(c.screen.x, c.screen.y);

    const Rect r = RectOf(e)->worldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    const Rect whole = RectOf(canvas)->worldRect();
    EXPECT_NEAR(whole.x, 0, 1e-3f);
    EXPECT_NEAR(whole.y, 0, 1e-3f);
    EXPECT_NEAR(whole.width, static_cast<float>(c.screen.x), 1e-3f);
    EXPECT_NEAR(whole.height, static_cast<float>(c.screen.y), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

class CanvasTest : public ui_test::UiFixture {};

TEST_F(CanvasTest, ScaleBlendsWidthAndHeightRatiosGeometrically) {
    GameObject* o = MakeCanvas(0.25f);
    Canvas::SetScreenSize(720, 1920);
    const float expected = std::exp(0.75f * std::log(720.0f / 1080.0f) + 0.25f * std::log(1.0f));
    EXPECT_NEAR(o->GetComponent<Canvas>()->scaleFactor(), expected, 1e-5f);
    EXPECT_NEAR(o->GetComponent<Canvas>()->size().x, 720.0f / expected, 1e-2f);
}

TEST_F(CanvasTest, ChildOfPivotedParentFollowsParentResize) {
    GameObject* canvas = MakeCanvas();
    // A panel hanging from the top edge, pivot at its top-left corner, with a child stretched over its right half.
    GameObject* panel = MakeRect("Panel", canvas, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 400});
    GameObject* child = MakeRect("Half", panel, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_NEAR(RectOf(child)->worldRect().x, 540, 1e-3f);
    EXPECT_NEAR(RectOf(child)->worldRect().y, 1520, 1e-3f);

    RectOf(panel)->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200);
    const Rect r = RectOf(child)->worldRect();
    EXPECT_NEAR(r.y, 1720, 1e-3f);
    EXPECT_NEAR(r.height, 200, 1e-3f);
    EXPECT_NEAR(r.width, 540, 1e-3f);
}

TEST_F(CanvasTest, ScalerChangesApplyAtTheEndOfTheFrame) {
    GameObject* o = MakeCanvas(0);
    Canvas::SetScreenSize(540, 1920);
    EXPECT_NEAR(o->GetComponent<Canvas>()->scaleFactor(), 0.5f, 1e-6f);
    o->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    Frame();
    EXPECT_NEAR(o->GetComponent<Canvas>()->scaleFactor(), 1.0f, 1e-6f);
    EXPECT_NEAR(o->GetComponent<Canvas>()->size().x, 540.0f, 1e-3f);
}

TEST_F(CanvasTest, BadScreenSizeIsRefusedWithAnError) {
    GameObject* o = MakeCanvas();
    CaptureLogSink logs;
    Canvas::SetScreenSize(0, 100);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "must be positive"));
    EXPECT_EQ(Canvas::screenSize(), glm::ivec2(1080, 1920));
    EXPECT_NEAR(o->GetComponent<Canvas>()->size().y, 1920.0f, 1e-3f);
}

TEST_F(CanvasTest, ActiveCanvasesAreOrderedBySortOrderAndLeaveWhenDisabled) {
    GameObject* top = MakeCanvas(0, 5, "Top");
    GameObject* bottom = MakeCanvas(0, -1, "Bottom");
    GameObject* mid = MakeCanvas(0, 0, "Mid");
    auto names = [] {
        std::vector<std::string> n;
        for (Canvas* c : Canvas::activeCanvases()) n.push_back(c->name());
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Bottom", "Mid", "Top"}));
    mid->SetActive(false);
    top->GetComponent<Canvas>()->SetSortOrder(-5);
    EXPECT_EQ(names(), (std::vector<std::string>{"Top", "Bottom"}));
    // A canvas under another one is part of its parent's tree, not a canvas of its own.
    GameObject::Create("Nested", bottom, true)->AddComponent<Canvas>();
    EXPECT_EQ(names(), (std::vector<std::string>{"Top", "Bottom"}));
}

}  // namespace
