// What each kind of tween drives: positions, rotations (shortest way and "beyond 360"), scale, anchored
// position, any float, and the scale shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::TweenFixture;

namespace {

// Compares component by component with an absolute tolerance. EXPECT_NEAR lets the test go on
// after a miss and reports a line in this helper, so callers that loop over cases need
// SCOPED_TRACE to show which one failed.
void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using TweenTargets = TweenFixture;

TEST_F(TweenTargets, EachTargetMovesFromItsValueNowToTheEnd) {
    // Every case runs 1 s, linear; read() is sampled at 0.5 s and at the end.
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject*)> make;
        std::function<glm::vec3(GameObject*)> read;
        glm::vec3 half, end;
        // True gives both parent and target a RectTransform, which the static_casts in the
        // anchored cases rely on, and starts the target at anchored (5, 7).
        bool rect = false;
    };
    // Only the float case uses this. It is captured by reference and starts at 3, so a tween to 5
    // is at 4 halfway.
    float value = 3.0f;
    // The parent stands at x = 10, so a world goal of 14 is local 4, and halfway is local 2. The
    // local case reads the world position instead: 10 + 2 = 12, then 14. Scale starts at 1, so 3
    // and 5 are 2 and 3 halfway.
    const Case cases[] = {
        {"world position under a moved parent",
         [](GameObject* o) { return Tween::Move(o->transform(), {14, 0, 2}, 1.0f); },
         [](GameObject* o) { return o->transform()->localPosition(); }, {2, 0, 1}, {4, 0, 2}},
        {"local position",
         [](GameObject* o) { return Tween::MoveLocal(o->transform(), {4, 0, 2}, 1.0f); },
         [](GameObject* o) { return o->transform()->position(); }, {12, 0, 1}, {14, 0, 2}},
        {"scale", [](GameObject* o) { return Tween::Scale(o->transform(), {3, 1, 5}, 1.0f); },
         [](GameObject* o) { return o->transform()->localScale(); }, {2, 1, 3}, {3, 1, 5}},
        {"anchored x",
         [](GameObject* o) { return Tween::AnchorPosX(static_cast<RectTransform*>(o->transform()), 15, 1.0f); },
         [](GameObject* o) {
             // Both axes are read, so a tween of x that disturbed y = 7 would fail too.
             const glm::vec2 a = static_cast<RectTransform*>(o->transform())->anchoredPosition();
             return glm::vec3(a, 0);
         },
         {10, 7, 0}, {15, 7, 0}, true},
        {"anchored y",
         [](GameObject* o) { return Tween::AnchorPosY(static_cast<RectTransform*>(o->transform()), -3, 1.0f); },
         [](GameObject* o) {
             // From 7 to -3 the halfway point is 2, while x has to stay 5.
             const glm::vec2 a = static_cast<RectTransform*>(o->transform())->anchoredPosition();
             return glm::vec3(a, 0);
         },
         {5, 2, 0}, {5, -3, 0}, true},
        {"float through getter and setter",
         [&](GameObject* o) { return Tween::Float(o, [&] { return value; }, [&](float v) { value = v; }, 5, 1.0f); },
         [&](GameObject*) { return glm::vec3(value, 0, 0); }, {4, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent", nullptr, c.rect);
        parent->transform()->SetPosition({10, 0, 0});
        GameObject* o = GameObject::Create("Target", parent, c.rect);
        if (c.rect) static_cast<RectTransform*>(o->transform())->SetAnchoredPosition({5, 7});
        // The default ease is out-quad, which would be three quarters of the way at 0.5 s, so the
        // halfway values hold only with Linear.
        TweenHandle h = c.make(o).SetEase(Ease::Linear);
        engine.Frame(0.5f);
        ExpectVecNear(c.read(o), c.half);
        engine.Frame(0.5f);
        EXPECT_FALSE(h.isActive());
        ExpectVecNear(c.read(o), c.end);
        Destroy(parent);
    }
}

// Start and goal are the same orientation, so a shortest-way turn would not move at all. Here z
// runs through the full 360 degrees, 90 per quarter second, while x keeps its 30.
TEST_F(TweenTargets, Beyond360MovesEachEulerAngleLinearly) {
    box->transform()->SetEulerAngles({30, 0, 0});
    Tween::Rotate(box->transform(), {30, 0, 360}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    engine.Frame(0.25f);
    ExpectVecNear(box->transform()->eulerAngles(), {30, 0, 90});
    engine.Frame(0.25f);
    ExpectVecNear(box->transform()->eulerAngles(), {30, 0, 180});
    engine.Frame(0.5f);
    // The full turn reads back as 0, not 360.
    ExpectVecNear(box->transform()->eulerAngles(), {30, 0, 0});
}

TEST_F(TweenTargets, FastRotationTakesTheShortWay) {
    Tween::Rotate(box->transform(), {0, 0, 270}, 1.0f).SetEase(Ease::Linear);
    engine.Frame(0.5f);
    ExpectVecNear(box->transform()->eulerAngles(), {0, 0, 315});  // -45, not 135
    engine.Frame(0.5f);
    ExpectVecNear(box->transform()->eulerAngles(), {0, 0, 270});
}

TEST_F(TweenTargets, LocalRotationsIgnoreTheParentsTurn) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetEulerAngles({0, 90, 0});
    box->SetParent(parent, false);
    GameObject* other = GameObject::Create("Other", parent);
    // Two full turns in 1 s: after 0.375 s that is 0.375 * 720 = 270, and the end reads back as 0.
    Tween::RotateLocal(box->transform(), {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Tween::RotateLocal(other->transform(), {90, 0, 0}, 1.0f).SetEase(Ease::Linear);
    engine.Frame(0.375f);
    ExpectVecNear(box->transform()->localEulerAngles(), {0, 0, 270});
    engine.Frame(0.625f);
    ExpectVecNear(box->transform()->localEulerAngles(), {0, 0, 0});
    ExpectVecNear(other->transform()->localEulerAngles(), {90, 0, 0});
    ExpectVecNear(glm::vec3(parent->transform()->eulerAngles()), {0, 90, 0});
}

// Samples of a shake's scale every 1/60 s, seeded.
std::vector<glm::vec3> ShakeSamples(Engine& engine, Transform* t, uint32_t seed, int frames) {
    // Seeded right before the shake is made, so nothing else can draw random numbers in between
    // and shift the sequence.
    Random::Seed(seed);
    Tween::ShakeScale(t, 1.0f, glm::vec3(0.5f, 0.25f, 0.0f), 10, 90.0f, true);
    std::vector<glm::vec3> samples;
    for (int i = 0; i < frames; ++i) {
        engine.Frame(1.0f / 60);
        samples.push_back(t->localScale());
    }
    return samples;
}

// The start scale differs on each axis, so a shake that forgot its start or mixed up axes would
// show.
TEST_F(TweenTargets, ShakeStaysWithinItsStrengthFadesAndEndsOnTheStartValue) {
    const glm::vec3 start(2.0f, 3.0f, 4.0f);
    box->transform()->SetLocalScale(start);
    const std::vector<glm::vec3> s = ShakeSamples(engine, box->transform(), 7, 61);
    // Exact equality on purpose: the last frame must restore the start value, not just come near
    // it.
    EXPECT_EQ(s.back(), start);
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 0u);
    float earlyPeak = 0, latePeak = 0;
    // Leaves out the last sample, which was compared exactly above.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const glm::vec3 d = s[i] - start;
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 0.25f + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);  // no strength on z
        // The first 20 samples cover the first third of a second; those after index 40 cover
        // roughly the last third.
        if (i < 20) earlyPeak = std::max(earlyPeak, glm::length(d));
        if (i > 40) latePeak = std::max(latePeak, glm::length(d));
    }
    // Without this floor, a shake too faint to see would still pass the limits above.
    EXPECT_GT(earlyPeak, 0.1f);
    EXPECT_LT(latePeak, earlyPeak);
}

TEST_F(TweenTargets, ShakeRepeatsForTheSameSeed) {
    // Each shake runs out (61 frames) before the next starts from the same scale.
    const std::vector<glm::vec3> a = ShakeSamples(engine, box->transform(), 42, 61);
    const std::vector<glm::vec3> b = ShakeSamples(engine, box->transform(), 42, 61);
    const std::vector<glm::vec3> c = ShakeSamples(engine, box->transform(), 43, 61);
    EXPECT_EQ(a, b);
    // Shows that the seed really drives the shake; a fixed pattern would pass the equality check
    // alone.
    EXPECT_NE(a, c);
}

}  // namespace
