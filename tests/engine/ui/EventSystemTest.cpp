// Presses, clicks and drags through the event system, driven by scripted mouse input and whole frames.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalk.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::DragRecorder;
using ui_test::EventLog;
using ui_test::PointerRecorder;
using ui_test::RectOf;
using Lines = std::vector<std::string>;

namespace {

class Thrower : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(Thrower)
public:
    void OnPointerClick(const PointerEventData&) override { throw std::runtime_error("listener failed"); }
};
ENGINE_DEFINE_TYPE(Thrower)

class EventSystemTest : public ui_test::UiFixture {
protected:
    EventSystemTest() { canvas = MakeCanvas(); }

    // A button centred at `position` (canvas units from the centre; the canvas is the 1080x1920 screen).
    Button* MakeButton(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size = {200, 100}) {
        GameObject* o = MakeImage(name, parent, position, size);
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string HitName(glm::vec2 p) {
        const UiHit hit = RaycastUi(p);
        return hit ? hit.graphic->name() : "none";
    }

    GameObject* canvas = nullptr;
    Lines clicks;
};

TEST_F(EventSystemTest, TopmostGraphicTakesThePress) {
    // Screen centre is (540, 960). Panel covers the middle; A and B overlap inside it, B later so on top;
    // C is a child of A; "Ghost" takes no presses; "Off" is inactive; "Hidden" has a disabled image.
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {800, 800});
    GameObject* a = MakeImage("A", panel, {-100, 0}, {300, 300});
    MakeImage("B", panel, {100, 0}, {300, 300});
    MakeImage("C", a, {-100, 0}, {50, 50});
    MakeImage("Ghost", panel, {0, 300}, {200, 100})->GetComponent<Image>()->raycastTarget = false;
    MakeImage("Off", panel, {0, -300}, {200, 100})->SetActive(false);
    MakeImage("Hidden", panel, {300, 300}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
    // A second canvas above the first, created later but only covering the right edge.
    GameObject* overlay = MakeCanvas(0, 10, "Overlay");
    MakeImage("OverlayStrip", overlay, {500, 0}, {80, 1920});

    const struct {
        glm::vec2 point;
        const char* expected;
    } cases[] = {
        {{540, 960}, "B"},           // A and B overlap: the later sibling
        {{380, 960}, "A"},           // only A
        {{340, 960}, "C"},           // the child over its parent
        {{540, 1260}, "Panel"},      // under the ghost label
        {{540, 660}, "Panel"},       // where the inactive object would be
        {{840, 1260}, "Panel"},      // where the disabled image would be
        {{1060, 960}, "OverlayStrip"},
        {{20, 20}, "none"},          // the bare canvas takes nothing
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(c.point), c.expected) << c.point.x << "," << c.point.y;

    // The canvas order decides before the hierarchy: lowering the overlay uncovers nothing under it here,
    // so put something under the strip to see it change.
    MakeImage("UnderStrip", canvas, {500, 0}, {80, 200});
    EXPECT_EQ(HitName({1060, 960}), "OverlayStrip");
    overlay->GetComponent<Canvas>()->SetSortOrder(-10);
    EXPECT_EQ(HitName({1060, 960}), "UnderStrip");
}

TEST_F(EventSystemTest, MaskClipsPressesOutsideItsRectangle) {
    GameObject* back = MakeImage("Back", canvas, {0, 0}, {1000, 1000});
    GameObject* viewport = MakeImage("Viewport", back, {0, 0}, {400, 200});
    viewport->AddComponent<RectMask>();
    // Half inside the viewport, half outside to the right.
    MakeImage("Item", viewport, {200, 0}, {200, 100});
    EXPECT_EQ(HitName({690, 960}), "Item");  // inside both
    EXPECT_EQ(HitName({790, 960}), "Back");  // on the item, but clipped away
}

TEST_F(EventSystemTest, PressAndReleaseOnOneButtonClicksOnce) {
    Button* ok = MakeButton("Ok", canvas, {0, 0});
    Tap({540, 960});
    Frame(3);
    EXPECT_EQ(clicks, Lines{"Ok"});
    EXPECT_FALSE(ok->isPressed());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    MakeButton("Left", canvas, {-300, 0});
    MakeButton("Right", canvas, {300, 0});
    // Down on Left, up on Right: neither clicks.
    pointer.Press(240, 960);
    Frame();
    pointer.MoveTo(840, 960);
    pointer.Release();
    Frame(2);
    // Down outside everything, up on Right: no click either.
    pointer.Press(540, 300);
    Frame();
    pointer.MoveTo(840, 960);
    pointer.Release();
    Frame(2);
    EXPECT_TRUE(clicks.empty());
    // A press on the label passes through to the button under it.
    GameObject* label = GameObject::Create("Label", RectOf(canvas)->GetChild(1)->gameObject(), true);
    label->AddComponent<Text>()->SetText("Go");
    Tap({840, 960});
    EXPECT_EQ(clicks, Lines{"Right"});
}

TEST_F(EventSystemTest, ButtonShowsPressFeedbackWhileHeld) {
    Button* ok = MakeButton("Ok", canvas, {0, 0});
    ok->transition = SelectionTransition::ColorTintAndScale;
    Image* image = ok->GetComponent<Image>();
    pointer.Press(540, 960);
    Frame();
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(image->tint, ok->pressedColor);
    EXPECT_NEAR(ok->transform()->localScale().x, ok->pressedScale, 1e-6f);
    pointer.Release();
    Frame();
    EXPECT_EQ(image->tint, ok->normalColor);
    EXPECT_EQ(ok->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(EventSystemTest, DragBeyondThresholdGoesToNearestHandlerAndCancelsTheClick) {
    // Screen 540x960: scale 0.5, so the 10-unit threshold is 5 pixels.
    Canvas::SetScreenSize(540, 960);
    GameObject* strip = MakeImage("Strip", canvas, {0, 0}, {1000, 400});
    strip->AddComponent<DragRecorder>();
    GameObject* row = MakeImage("Row", strip, {0, 0}, {800, 200});
    auto* nearer = row->AddComponent<DragRecorder>();
    Button* item = MakeButton("Item", row, {0, 0});
    item->gameObject()->AddComponent<PointerRecorder>();

    // 4 px: still a press, and it clicks.
    pointer.Press(270, 480);
    Frame();
    pointer.MoveTo(274, 480);
    Frame();
    pointer.Release();
    Frame();
    EXPECT_EQ(clicks, Lines{"Item"});
    EXPECT_EQ(EventLog(), (Lines{"Item.Down", "Item.Up", "Item.Click"}));

    // 6 px, then further: a drag for the nearest handler (Row, not Strip), no click.
    EventLog().clear();
    clicks.clear();
    pointer.Press(270, 480);
    Frame();
    pointer.MoveTo(276, 480);
    Frame();
    EXPECT_FALSE(item->isPressed());  // the drag took the press away from the button
    pointer.MoveTo(300, 480);
    Frame();
    Frame();  // no movement: no drag event
    pointer.Release();
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventLog(), (Lines{"Item.Down", "Item.Up", "Row.BeginDrag", "Row.Drag", "Row.Drag", "Row.EndDrag"}));
    EXPECT_EQ(nearer->lastPosition, glm::vec2(300, 480));
}

TEST_F(EventSystemTest, NonInteractableButtonDoesNotClick) {
    Button* ok = MakeButton("Ok", canvas, {0, 0});
    ok->SetInteractable(false);
    EXPECT_EQ(ok->GetComponent<Image>()->tint, ok->disabledColor);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ok->isPressed());
    // A disabled button does not click either, and the press does not fall through to what lies under it.
    ok->SetInteractable(true);
    ok->SetEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    ok->SetEnabled(true);
    Tap({540, 960});
    EXPECT_EQ(clicks, Lines{"Ok"});
}

TEST_F(EventSystemTest, PlainImageHandlerGetsDownUpAndClick) {
    GameObject* panel = MakeImage("StartPanel", canvas, {0, -480}, {1080, 960});
    panel->AddComponent<PointerRecorder>();
    MakeImage("Decoration", panel, {0, 0}, {200, 200});  // a child image: the event goes up to the panel
    Tap({540, 480});
    EXPECT_EQ(EventLog(), (Lines{"StartPanel.Down", "StartPanel.Up", "StartPanel.Click"}));
}

TEST_F(EventSystemTest, PointerOverUiCoversHoverAndPressesThatBeganOnUi) {
    MakeImage("Bar", canvas, {0, 860}, {1080, 200});  // the top 200 px
    pointer.MoveTo(540, 1900);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    pointer.MoveTo(540, 500);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // A press that began on the bar counts as over the UI until it ends, wherever the pointer goes.
    pointer.MoveTo(540, 1900);
    pointer.Press(540, 1900);
    Frame();
    pointer.MoveTo(540, 500);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    pointer.Release();
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndTheNextPressWorks) {
    GameObject* bad = MakeImage("Bad", canvas, {-300, 0}, {200, 200});
    bad->AddComponent<Thrower>();
    MakeButton("Ok", canvas, {300, 0});
    CaptureLogSink logs;
    Tap({240, 960});
    EXPECT_TRUE(logs.Has(LogLevel::Error, "listener failed"));
    EXPECT_FALSE(events->isPressing());
    Tap({840, 960});
    EXPECT_EQ(clicks, Lines{"Ok"});
}

TEST_F(EventSystemTest, DestroyedPressTargetEndsThePressQuietly) {
    Button* ok = MakeButton("Ok", canvas, {0, 0});
    pointer.Press(540, 960);
    Frame();
    Destroy(ok->gameObject());
    Frame();
    pointer.Release();
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(events->isPressing());
}

TEST_F(EventSystemTest, OnlyTheFirstEventSystemActs) {
    CaptureLogSink logs;
    GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "More than one EventSystem"));
    MakeButton("Ok", canvas, {0, 0});
    Tap({540, 960});
    EXPECT_EQ(clicks, Lines{"Ok"});
}

}  // namespace
