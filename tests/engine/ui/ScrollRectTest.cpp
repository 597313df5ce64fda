// A scroll view's normalised position maps to the content's offset, and a drag moves the content.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;

namespace {

class ScrollRectTest : public ui_test::UiFixture {
protected:
    ScrollRectTest() {
        GameObject* canvas = MakeCanvas();
        // A 400x200 viewport in the middle of the screen (x 340..740) over a 1000-wide content strip whose
        // left edge starts at the viewport's left edge.
        GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 200});
        view->AddComponent<RectMask>();
        content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0});
        content->AddComponent<Image>();  // takes the presses that start a drag
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
    }
    float ContentLeft() const { return RectOf(content)->worldRect().x; }

    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsToContentOffset) {
    const struct {
        float normalized;
        float contentLeft;  // screen x of the content's left edge
    } cases[] = {{0.0f, 340.0f}, {1.0f, 340.0f - 600.0f}, {0.5f, 40.0f}, {0.25f, 190.0f}};
    for (const auto& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << c.normalized;
        EXPECT_NEAR(RectOf(content)->anchoredPosition().x, c.contentLeft - 340.0f, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // Content moved by hand reads back the same way.
    RectOf(content)->SetAnchoredPosition({-450, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 1e-5f);
}

TEST_F(ScrollRectTest, MappingHoldsOnAScaledCanvas) {
    Canvas::SetScreenSize(540, 960);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -300.0f, 1e-3f);  // canvas units
    EXPECT_NEAR(ContentLeft(), 170.0f - 150.0f, 1e-3f);                   // screen pixels
}

TEST_F(ScrollRectTest, DragMovesContentWithThePointerFromWhereTheDragBegan) {
    scroll->inertia = false;
    pointer.Press(600, 960);
    Frame();
    pointer.MoveTo(590, 960);  // the drag begins here, so the content does not jump by the threshold
    Frame();
    EXPECT_EQ(RectOf(content)->anchoredPosition().x, 0.0f);
    pointer.MoveTo(490, 960);
    Frame();
    pointer.MoveTo(390, 965);  // vertical movement is ignored: the view scrolls sideways only
    Frame();
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -200.0f, 1e-3f);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().y, 0.0f, 1e-3f);
    pointer.Release();
    Frame(10);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -200.0f, 1e-3f);  // stays without inertia
}

TEST_F(ScrollRectTest, ElasticContentPulledPastItsEdgeSpringsBack) {
    pointer.Press(400, 960);
    Frame();
    pointer.MoveTo(410, 960);
    Frame();
    pointer.MoveTo(610, 960);  // 200 px to the right, past the left edge
    Frame();
    const float pulled = RectOf(content)->anchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 200.0f);  // it gives way less than the finger moved
    pointer.Release();
    Frame(60);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, FlickCoastsAndClampedContentStopsAtTheEdge) {
    scroll->movementType = ScrollMovement::Clamped;
    int changes = 0;
    scroll->onValueChanged.AddListener([&](glm::vec2) { ++changes; });
    pointer.Press(700, 960);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        pointer.MoveTo(700.0f - 40.0f * static_cast<float>(i), 960);
        Frame();
    }
    pointer.Release();
    Frame();
    const float atRelease = RectOf(content)->anchoredPosition().x;
    Frame(5);
    EXPECT_LT(RectOf(content)->anchoredPosition().x, atRelease);  // still moving left
    Frame(300);
    EXPECT_GE(RectOf(content)->anchoredPosition().x, -600.0f - 1e-3f);  // never past the right edge
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    EXPECT_GT(changes, 5);
}

}  // namespace
