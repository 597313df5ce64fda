// Image fills, toggles and sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;

namespace {

// The canvas is made at the fixture's 1080x1920 screen, which equals the reference resolution, so
// one canvas unit is one screen pixel and an object centred on the canvas sits at (540, 960). The
// pointer positions and expected rectangles below rely on that.
class WidgetTest : public ui_test::UiFixture {
protected:
    WidgetTest() { canvas = MakeCanvas(); }
    GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, FilledImageKeepsItsFillWithinZeroToOne) {
    auto* image = MakeImage("Bar", canvas, {0, 0}, {100, 20})->GetComponent<Image>();
    image->imageType = ImageType::Filled;
    const struct {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    // Both getters are checked for each input, since the drawn fraction must agree with the stored
    // one. NaN is the special case: it compares false with both bounds, so a clamp written as two
    // plain comparisons would let it through, while the test wants 0.
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->fillAmount(), c.expected) << c.set;
        EXPECT_EQ(image->visibleFraction(), c.expected) << c.set;
    }
    image->imageType = ImageType::Simple;
    EXPECT_EQ(image->visibleFraction(), 1.0f);
}

TEST_F(WidgetTest, FillLoadedFromDataIsClampedToo) {
    auto file = ReadTemplateText(R"({"name": "Bar", "rect": {}, "components": [
        {"type": "Image", "sprite": "rounded", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 3}]})",
                                 "bar.json");
    // The component is read straight from the loaded template, with no Instantiate, so the 3 must
    // already have become 1 by the time loading ends. The slider in the next test differs: its
    // value is brought into range only when the copy wakes.
    const Image* image = file->roots()[0]->GetComponent<Image>();
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->fillMethod, ImageFillMethod::Radial360);
    EXPECT_EQ(image->sprite, "rounded");
}

TEST_F(WidgetTest, EveryUiTypeLoadsFromAFile) {
    // One file holds the UI components together, so a type or field name that stops loading shows
    // up here. Each ref is a path from the root object, such as View/Content, and not from the
    // object that holds it.
    auto file = ReadTemplateText(R"({"name": "Root", "rect": {},
      "components": [{"type": "Canvas", "sortOrder": 3},
                     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "matchWidthOrHeight": 0.5},
                     {"type": "EventSystem", "dragThreshold": 12}],
      "children": [
        {"name": "View", "rect": {}, "components": [
            {"type": "RectMask"},
            {"type": "ScrollRect", "content": {"ref": "View/Content"}, "movementType": "Clamped", "vertical": false}],
         "children": [{"name": "Content", "rect": {}, "components": [
            {"type": "GridLayoutGroup", "constraint": "FixedColumnCount", "constraintCount": 3,
             "startCorner": "LowerRight", "cellSize": [90, 90], "padding": {"left": 4, "top": 2}},
            {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]}]},
        {"name": "Row", "rect": {}, "components": [
            {"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter"},
            {"type": "LayoutElement", "ignoreLayout": true}]},
        {"name": "Label", "rect": {}, "components": [
            {"type": "Text", "text": "<sprite=0>5", "spriteSet": ["bolt"], "alignment": "LowerRight",
             "outline": true, "outlineColor": "#102030"}]},
        {"name": "Check", "rect": {}, "components": [{"type": "Image", "sprite": "check"},
            {"type": "Toggle", "isOn": false, "graphic": {"ref": "Check"}, "transition": "ColorTint"}]},
        {"name": "Bar", "rect": {}, "components": [
            {"type": "Slider", "minValue": 1, "maxValue": 5, "value": 9, "wholeNumbers": true,
             "direction": "BottomToTop", "fillRect": {"ref": "Bar"}}]}]})",
                                 "all.json");
    // The sink has to exist before Instantiate, because the warning about the second EventSystem
    // is logged while the copy is being made.
    CaptureLogSink logs;
    GameObject* copy = Instantiate(file->roots()[0].get(), nullptr);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "More than one EventSystem"));  // the fixture has one already
    EXPECT_EQ(copy->GetComponent<Canvas>()->sortOrder(), 3);
    EXPECT_EQ(copy->GetComponent<EventSystem>()->dragThreshold, 12.0f);
    auto* scroll = copy->FindChild("View")->GetComponent<ScrollRect>();
    // The reference must lead to the copy's own child. If it still pointed into the template,
    // scrolling the copy would move the wrong object.
    EXPECT_EQ(scroll->content.Get(), copy->FindChild("View/Content"));
    EXPECT_EQ(scroll->movementType, ScrollMovement::Clamped);
    auto* grid = copy->FindChild("View/Content")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->startCorner, GridCorner::LowerRight);
    EXPECT_EQ(grid->padding.left, 4.0f);
    EXPECT_EQ(copy->FindChild("Row")->GetComponent<HorizontalLayoutGroup>()->childAlignment, TextAnchor::MiddleCenter);
    auto* label = copy->FindChild("Label")->GetComponent<Text>();
    // The text "<sprite=0>5" splits into two spans, one for the sprite tag and one for the digit
    // after it.
    EXPECT_EQ(label->spans().size(), 2u);
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    auto* toggle = copy->FindChild("Check")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    // Here the toggle's graphic is the Image on its own object, so loading with isOn false has to
    // disable that image without any change event or click.
    EXPECT_FALSE(copy->FindChild("Check")->GetComponent<Image>()->enabled());  // shown only when on
    auto* slider = copy->FindChild("Bar")->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 5.0f);  // the loaded 9 is brought into range when it wakes
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
}

TEST_F(WidgetTest, ToggleFiresOnlyWhenTheValueChanges) {
    GameObject* o = MakeImage("Sound", canvas, {0, 0}, {100, 100});
    GameObject* check = MakeImage("Check", o, {0, 0}, {60, 60});
    // The check mark lies over the middle of the toggle, just where the taps land, so it is taken
    // out of raycasting and the toggle's own image receives them.
    check->GetComponent<Image>()->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // A new toggle starts on, so this call changes nothing and must stay silent.
    toggle->SetIsOn(true);  // already on
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());  // the check mark shows only when on

    Tap({540, 960});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());

    // Turns the toggle off without telling the listener, so the count stays at two. It also sets
    // up the next step: if the tap on the disabled toggle got through, isOn would become true
    // again.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 2u);
    toggle->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(toggle->isOn());
}

// Adds a slider running from 0 to 10 over a 400 pixel track, so one unit of value is 40 pixels.
// The fill and handle areas stretch over the whole track, which lets the tests work out the
// expected positions from the track alone.
class SliderTest : public WidgetTest {
protected:
    SliderTest() {
        // A 400-wide track centred on screen (x 340..740) with a fill area and a handle area inside it.
        GameObject* track = MakeImage("Track", canvas, {0, 0}, {400, 40});
        slider = track->AddComponent<Slider>();
        GameObject* fillArea = MakeRect("FillArea", track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject* handleArea = MakeRect("HandleArea", track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        handle = MakeImage("Handle", handleArea, {0, 0}, {20, 40});
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetMaxValue(10);
        // Added after the range is set, so values holds only the changes a test makes itself.
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    GameObject* fill = nullptr;
    GameObject* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValuePlacesFillAndHandle) {
    // 2.5 of 10 is a quarter of the track: the fill is 100 pixels wide from 340, and the handle is
    // centred at 340 + 100 = 440.
    slider->SetValue(2.5f);
    EXPECT_NEAR(RectOf(fill)->worldRect().x, 340, 1e-3f);
    EXPECT_NEAR(RectOf(fill)->worldRect().width, 100, 1e-3f);
    EXPECT_NEAR(RectOf(handle)->worldRect().center().x, 440, 1e-3f);
    slider->SetValue(42);  // clamped
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_NEAR(RectOf(fill)->worldRect().width, 400, 1e-3f);
    // The direction is a plain field, so the SetValue after it is what places the parts anew; it
    // passes a value other than the current 10. Measured from the right end, a quarter covers 640
    // to 740, which puts both the fill's left edge and the handle's centre at 640.
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(2.5f);
    EXPECT_NEAR(RectOf(fill)->worldRect().x, 640, 1e-3f);
    EXPECT_NEAR(RectOf(handle)->worldRect().center().x, 640, 1e-3f);
    // The listener hears the clamped 10 and not the 42 that was asked for.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f, 2.5f}));
}

TEST_F(SliderTest, PressAndDragSetTheValueAtThePointer) {
    slider->SetWholeNumbers(true);
    pointer.Press(540 + 62, 960);  // 0.655 of the track: 6.55 rounds to 7
    // The press alone moves the value, before any drag has begun.
    Frame();
    EXPECT_EQ(slider->value(), 7.0f);
    pointer.MoveTo(410, 960);  // a drag: 0.175 of the track, 1.75 rounds to 2
    Frame();
    // 300 is 40 pixels left of the track's start, so the fraction is negative and the value stops
    // at the minimum, 0.
    pointer.MoveTo(300, 960);  // beyond the left end
    Frame();
    pointer.Release();
    Frame();
    EXPECT_EQ(slider->value(), 0.0f);
    // One entry for each pointer position that changed the value, already rounded; the release
    // adds none.
    EXPECT_EQ(values, (std::vector<float>{7.0f, 2.0f, 0.0f}));
}

}  // namespace
