// UI tweens drive alpha, fill and slider values frame by frame and die with their target.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class UiTweenTest : public ui_test::UiFixture {
protected:
    UiTweenTest() { canvas = MakeCanvas(); }
    GameObject* canvas = nullptr;
};

TEST_F(UiTweenTest, FadeAndFillMoveLinearlyToTheirEnds) {
    auto* label = GameObject::Create("Hint", canvas, true)->AddComponent<Text>();
    auto* bar = MakeImage("Bar", canvas, {0, 0}, {100, 10})->GetComponent<Image>();
    auto* world = GameObject::Create("Power")->AddComponent<WorldText>();
    // The tween runs from the current value, so this sets its start.
    bar->SetFillAmount(0.0f);
    UiTween::Fade(label, 0.0f, 1.0f).SetEase(Ease::Linear);
    UiTween::Fade(world, 0.5f, 1.0f).SetEase(Ease::Linear);
    UiTween::FillAmount(bar, 1.0f, 0.5f).SetEase(Ease::Linear);
    // At 60 frames a second this is 0.25 s. The label has gone a quarter of the way from 1 to 0,
    // giving 0.75; the world text a quarter of the way from 1 to 0.5, giving 0.875; the bar, with
    // half the duration, is halfway at 0.5.
    Frame(15);  // a quarter of a second
    EXPECT_NEAR(label->alpha(), 0.75f, 1e-4f);
    EXPECT_NEAR(world->alpha(), 0.875f, 1e-4f);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4f);
    // That makes 65 frames, about 1.08 s, which is past the longest tween of 1 s.
    Frame(50);  // past the end: exactly on the end values
    EXPECT_EQ(label->alpha(), 0.0f);
    EXPECT_EQ(world->alpha(), 0.5f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(UiTweenTest, SliderTweenReportsEachChange) {
    auto* slider = MakeImage("Track", canvas, {0, 0}, {400, 20})->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The tween takes 30 frames and moves about 0.1 in each. The slider rounds that to whole
    // numbers, so most frames leave its value unchanged and report nothing.
    UiTween::Value(slider, 3.0f, 0.5f).SetEase(Ease::Linear);
    Frame(40);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 3.0f}));  // whole numbers: a change only at each step
}

TEST_F(UiTweenTest, TweenEndsWithoutCompletingWhenItsTargetIsDestroyed) {
    auto* bar = MakeImage("Bar", canvas, {0, 0}, {100, 10})->GetComponent<Image>();
    bool completed = false;
    TweenHandle h = UiTween::FillAmount(bar, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // Ten frames of a 60-frame tween, so it is still running when its target goes.
    Frame(10);
    Destroy(bar->gameObject());
    // Long enough for the tween to have finished had it lived on, so a callback that still fired
    // would be seen.
    Frame(120);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(completed);
}

TEST_F(UiTweenTest, NullTargetIsRefused) {
    CaptureLogSink logs;
    // A null target gives back an inactive handle and an error in the log, so the caller can still
    // use the result.
    EXPECT_FALSE(UiTween::FillAmount(nullptr, 1.0f, 1.0f).isActive());
    EXPECT_TRUE(logs.Has(LogLevel::Error, "UiTween::FillAmount: the target is null"));
}

}  // namespace
