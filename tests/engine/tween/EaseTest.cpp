// The easing curves at sample points, and that a tween uses out-quad unless told otherwise.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

// Feeds chosen times to EvaluateEase and compares the results with values worked out by hand, then
// drives two real tweens frame by frame to see the same numbers arrive in object positions. The
// plain tests need no engine; the last one takes its engine, box and log check from the fixture.
// The ends test walks this array, so a curve missing from it goes unchecked there.
const Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,   Ease::OutQuad, Ease::InOutQuad,
                          Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::InSine,
                          Ease::OutSine,   Ease::InOutSine, Ease::InBack,  Ease::OutBack};

TEST(Ease, SamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The out-back row at 0.5 is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975. In-back is its
    // mirror image, 1 - 1.0876975 = -0.0876975, so it dips below zero.
    const Case cases[] = {
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.75f, 0.9375f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Linear, 0.9f, 0.9f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2
        {Ease::OutBack, 0.2f, 0.70580224f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 0.8f, 1.04645056f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + ", t = " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-6f);
    }
}

TEST(Ease, OutBackOvershootsByTenPercent) {
    // 1.70158 is the overshoot that peaks at 1.1, at t = 1 - 2 * 1.70158 / (3 * 2.70158).
    const float peakT = 1.0f - 2.0f * 1.70158f / (3.0f * 2.70158f);
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, peakT), 1.1f, 1e-4f);
    // The peak is near t = 0.58, so samples at about 0.53 and 0.63 must both be lower.
    EXPECT_LT(EvaluateEase(Ease::OutBack, peakT - 0.05f), EvaluateEase(Ease::OutBack, peakT));
    EXPECT_LT(EvaluateEase(Ease::OutBack, peakT + 0.05f), EvaluateEase(Ease::OutBack, peakT));
}

TEST(Ease, EveryCurveHitsItsEndsExactlyAndClampsOutside) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison, since a tween must land on its end value without rounding error.
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
    }
}

using EaseThroughTween = tween_test::TweenFixture;

TEST_F(EaseThroughTween, DefaultIsOutQuadAndOutBackOvershootsTheEndValue) {
    GameObject* other = GameObject::Create("Other");
    Tween::MoveLocal(box->transform(), {8, 0, 0}, 1.0f);
    Tween::MoveLocal(other->transform(), {8, 0, 0}, 1.0f).SetEase(Ease::OutBack);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 8 * 0.4375f);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 8 * 0.75f);
    // 8 * 1.0876975 is about 8.7, past the target of 8.
    EXPECT_NEAR(other->transform()->localPosition().x, 8 * 1.0876975f, 1e-5f);
    engine.Frame(0.5f);
    EXPECT_EQ(X(), 8.0f);
    EXPECT_EQ(other->transform()->localPosition().x, 8.0f);
}

}  // namespace
