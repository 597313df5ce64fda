// When tweens move: loops, delays, the frame that made them, and leftover time across pass boundaries.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Describe.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::TweenFixture;

namespace {

// Makes a tween on its own object in its first Update (frame step 4, before tweens advance).
class TweenInUpdate : public Component {
    ENGINE_COMPONENT(TweenInUpdate)
public:
    TweenHandle handle;
    void Update() override {
        if (handle.isNull()) handle = Tween::MoveLocal(transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }
};
ENGINE_DEFINE_TYPE(TweenInUpdate)

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, LoopsAtTimesAcrossTwoPasses) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> expected;  // x after each 0.25 s frame, from 0 to 4 over 1 s, two passes
    };
    const Case cases[] = {
        {"yoyo", LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0}},
        {"restart", LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->transform()->SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenHandle h = Tween::MoveLocal(box->transform(), {4, 0, 0}, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(2, c.type)
                            .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            engine.Frame(0.25f);
            seen.push_back(X());
            EXPECT_EQ(completions, i + 1 == c.expected.size() ? 1 : 0) << "after frame " << i;
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(h.isActive());
        Run(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTiming, YoyoReplaysTheCurveBackwards) {
    Tween::MoveLocal(box->transform(), {1, 0, 0}, 1.0f).SetLoops(2, LoopType::Yoyo);  // out-quad
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.4375f);
    engine.Frame(1.0f);  // a quarter into the way back: the same point as three quarters out
    EXPECT_FLOAT_EQ(X(), 0.9375f);
}

TEST_F(TweenTiming, TimePastTheEndOfAPassCarriesIntoTheNext) {
    Tween::MoveLocal(box->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 4; ++i) engine.Frame(0.3f);  // 1.2 s: 0.2 s into the way back
    EXPECT_NEAR(X(), 0.8f, 1e-5f);
    engine.Frame(2.5f);  // one long frame over two boundaries: 3.7 s, 0.7 s into the fourth pass (back)
    EXPECT_NEAR(X(), 0.3f, 1e-5f);
}

TEST_F(TweenTiming, EndlessLoopsNeverCompleteUntilKilledWithComplete) {
    int completions = 0;
    TweenHandle h = Tween::MoveLocal(box->transform(), {2, 0, 0}, 0.5f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnComplete([&] { ++completions; });
    Run(20.125f);
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    h.Kill(true);
    EXPECT_EQ(X(), 2.0f);  // an endless tween's end is its end value, whichever way it was going
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, MadeDuringAFrameFirstMovesInTheNext) {
    auto* maker = box->AddComponent<TweenInUpdate>();
    engine.Frame(0.25f);
    ASSERT_TRUE(maker->handle.isActive());
    EXPECT_EQ(X(), 0.0f);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 1.0f);  // a quarter, not half: the making frame's time does not count
}

TEST_F(TweenTiming, MadeBetweenFramesMovesInTheNextFrame) {
    GameObject* other = GameObject::Create("Other");
    Tween::MoveLocal(box->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);  // before the first frame
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    Tween::MoveLocal(other->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);  // between later frames
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 1.0f);
}

TEST_F(TweenTiming, MadeInACompletionActionRunsFromTheNextFrame) {
    std::vector<float> completedAt;
    Tween::MoveLocal(box->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        completedAt.push_back(X());
        Tween::MoveLocal(box->transform(), {0, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            completedAt.push_back(X());
        });
    });
    engine.Frame(0.5f);
    EXPECT_EQ(completedAt, std::vector<float>{1.0f});
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    engine.Frame(0.25f);
    EXPECT_EQ(completedAt, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 0u);
}

TEST_F(TweenTiming, DelayHoldsTheStartAndItsLeftoverCounts) {
    box->transform()->SetLocalPosition({1, 0, 0});
    TweenHandle h = Tween::MoveLocal(box->transform(), {5, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    box->transform()->SetLocalPosition({3, 0, 0});  // moved after the tween was made: the start stays 1
    engine.Frame(0.375f);
    EXPECT_EQ(X(), 3.0f);
    EXPECT_TRUE(h.isActive());
    engine.Frame(0.375f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(TweenTiming, ZeroDurationJumpsToTheEndInItsFirstFrame) {
    int completions = 0;
    Tween::MoveLocal(box->transform(), {3, 0, 0}, 0.0f).SetLoops(3).OnComplete([&] { ++completions; });
    engine.Frame(1.0f / 60);
    EXPECT_EQ(X(), 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, ZeroDurationCannotLoopForever) {
    TweenHandle h = Tween::MoveLocal(box->transform(), {3, 0, 0}, 0.0f).SetLoops(-1);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "cannot loop forever"));
    logs.Clear();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(X(), 3.0f);
}

}  // namespace
