// How tweens end: killing (with and without completing), stale handles, destroyed targets and owners,
// KillAll, and game code that kills or makes tweens from inside a tween's own callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Describe.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using tween_test::TweenFixture;

namespace {

class Fader : public Component {
    ENGINE_COMPONENT(Fader)
public:
    float alpha = 1.0f;
};
ENGINE_DEFINE_TYPE(Fader)

using TweenLifetime = TweenFixture;

TEST_F(TweenLifetime, KillStopsInPlaceKillWithCompleteJumpsToTheFinalValue) {
    struct Case {
        const char* name;
        bool complete;
        int loops;
        float expectedX;  // after 0.5 s of 0 -> 2 over 1 s, linear, yoyo
        int expectedCompletions;
    };
    const Case cases[] = {
        {"kill", false, 1, 1.0f, 0},
        {"complete", true, 1, 2.0f, 1},
        {"complete, back and forth once", true, 2, 0.0f, 1},  // its last pass ends where it began
        {"complete, three passes", true, 3, 2.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->transform()->SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenHandle h = Tween::MoveLocal(box->transform(), {2, 0, 0}, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, LoopType::Yoyo)
                            .OnComplete([&] { ++completions; });
        engine.Frame(0.5f);
        h.Kill(c.complete);
        EXPECT_FALSE(h.isActive());
        EXPECT_EQ(X(), c.expectedX);
        EXPECT_EQ(completions, c.expectedCompletions);

        h.Kill(true);  // a second kill of either kind does nothing
        h.Kill();
        Run(3.0f);
        EXPECT_EQ(X(), c.expectedX);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenLifetime, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    TweenHandle first = Tween::MoveLocal(box->transform(), {1, 0, 0}, 1.0f);
    first.Kill();
    TweenHandle second = Tween::MoveLocal(box->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    ASSERT_NE(first, second);
    EXPECT_FALSE(first.isActive());
    first.Kill(true);
    first.SetLoops(-1);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "SetLoops: the tween has already ended"));
    logs.Clear();
    EXPECT_TRUE(second.isActive());
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    engine.Frame(0.5f);
    EXPECT_FALSE(second.isActive());  // ran once: the stale SetLoops did not reach it
}

TEST_F(TweenLifetime, DestroyedTargetEndsTheTweenWithoutCompleting) {
    int completions = 0;
    TweenHandle h = Tween::MoveLocal(box->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    engine.Frame(0.125f);
    Destroy(box);
    engine.Frame(0.125f);  // the object goes at the end of this frame; until then it still moves
    EXPECT_TRUE(h.isActive());
    engine.Frame(1.0f);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 0u);
}

TEST_F(TweenLifetime, DestroyedOwnerComponentEndsAFloatTweenOnALiveObject) {
    auto* fader = box->AddComponent<Fader>();
    int sets = 0, completions = 0;
    Ref<Fader> ref = fader;
    TweenHandle h = Tween::Float(
                        fader, [ref] { return ref->alpha; },
                        [ref, &sets](float v) {
                            ++sets;
                            ref->alpha = v;
                        },
                        0.0f, 1.0f)
                        .OnComplete([&] { ++completions; });
    engine.Frame(0.25f);
    Destroy(fader);
    engine.Frame(0.25f);
    const int setsWhileAlive = sets;
    engine.Frame(1.0f);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(sets, setsWhileAlive);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetime, KillAllEndsEveryTweenOnTheObjectAndNoOther) {
    GameObject* other = GameObject::Create("Other");
    auto* fader = box->AddComponent<Fader>();
    std::vector<std::string> done;
    Tween::MoveLocal(box->transform(), {1, 0, 0}, 1.0f).OnComplete([&] {
        done.push_back("move");
        // Made during KillAll: they survive it. Two, so that one lands in the spare slot further on.
        Tween::MoveLocal(box->transform(), {9, 0, 0}, 1.0f);
        Tween::Scale(box->transform(), 9.0f, 1.0f);
    });
    Tween::Scale(box->transform(), 2.0f, 1.0f).OnComplete([&] { done.push_back("scale"); });
    Tween::Float(
        fader, [fader] { return fader->alpha; }, [fader](float v) { fader->alpha = v; }, 0.0f, 1.0f)
        .OnComplete([&] { done.push_back("fade"); });
    TweenHandle elsewhere = Tween::MoveLocal(other->transform(), {1, 0, 0}, 1.0f);
    Tween::MoveLocal(other->transform(), {1, 0, 0}, 1.0f).Kill();  // leaves a free slot after the others

    EXPECT_EQ(Tween::KillAll(box, true), 3);
    EXPECT_EQ(done, (std::vector<std::string>{"move", "scale", "fade"}));
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(box->transform()->localScale(), glm::vec3(2.0f));
    EXPECT_EQ(fader->alpha, 0.0f);
    EXPECT_TRUE(elsewhere.isActive());
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 3u);

    EXPECT_EQ(Tween::KillAll(box), 2);
    EXPECT_EQ(Tween::KillAll(box), 0);
    EXPECT_TRUE(elsewhere.isActive());
}

TEST_F(TweenLifetime, SetterMayKillItsOwnTween) {
    struct Case {
        const char* name;
        bool complete;
        int expectedCompletions;
    };
    for (const Case c : {Case{"kill", false, 0}, Case{"kill with complete", true, 1}}) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int sets = 0, completions = 0;
        TweenHandle h;
        h = Tween::Float(
                box, [&] { return value; },
                [&](float v) {
                    ++sets;
                    value = v;
                    if (v >= 0.5f) h.Kill(c.complete);
                },
                1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completions; });
        Run(2.0f, 0.25f);
        EXPECT_FALSE(h.isActive());
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_EQ(value, c.complete ? 1.0f : 0.5f);
        EXPECT_EQ(sets, c.complete ? 3 : 2);  // 0.25, 0.5 (and the jump to the end)
    }
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 0u);
}

TEST_F(TweenLifetime, SetterMayMakeManyTweensWhileThePoolIsWalked) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 8; ++i) boxes.push_back(GameObject::Create("Box" + std::to_string(i)));
    float value = 0;
    bool spawned = false;
    Tween::Float(
        box, [&] { return value; },
        [&](float v) {
            value = v;
            if (spawned) return;
            spawned = true;
            // Far more than the pool holds yet, so it grows under the walk.
            for (int i = 0; i < 2000; ++i)
                Tween::MoveLocal(boxes[i % 8]->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
        },
        1.0f, 1.0f)
        .SetEase(Ease::Linear);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 2001u);
    EXPECT_EQ(boxes[0]->transform()->localPosition().x, 0.0f);  // made this frame: not moved yet
    // Past the pool's budget: the only warning is the one naming it (given once a run, so an earlier test
    // in the same run may have had it).
    EXPECT_EQ(logs.Count(LogLevel::Warning), logs.Count(LogLevel::Warning, "Budget tween.records"));
    EXPECT_LE(logs.Count(LogLevel::Warning), 1);
    logs.Clear();
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(boxes[3]->transform()->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenLifetime, ThrowingCallbacksAreLoggedAndTheRestRunOn) {
    float value = 0;
    Tween::Float(box, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    Tween::MoveLocal(box->transform(), {1, 0, 0}, 0.25f).OnComplete([] { throw std::runtime_error("bad action"); });
    TweenHandle good =
        Tween::Float(box, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Frame(0.25f);
    EXPECT_EQ(logs.Count(LogLevel::Error, "Exception in tween setter: bad setter"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "Exception in tween completion action: bad action"), 1);
    EXPECT_EQ(logs.lines.back().context, "Box");
    logs.Clear();
    engine.Frame(0.25f);
    EXPECT_TRUE(logs.lines.empty());  // the throwing setter's tween has ended
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(good.isActive());
    EXPECT_EQ(engine::TweenManager::Of(engine).activeCount(), 1u);
}

TEST_F(TweenLifetime, MisuseIsLoggedAndGivesASafeResult) {
    TweenHandle none = Tween::Move(nullptr, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(none.isNull());
    none.SetEase(Ease::Linear).OnComplete([] {}).Kill(true);  // quiet: the make call already said why
    EXPECT_EQ(logs.Count(LogLevel::Error, "Tween::Move: no target"), 1);
    EXPECT_EQ(logs.lines.size(), 1u);

    TweenHandle noSetter = Tween::Float(box, [] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.isActive());
    EXPECT_TRUE(logs.Has(LogLevel::Error, "getter and setter are both required"));

    TweenHandle negative = Tween::MoveLocal(box->transform(), {2, 0, 0}, -1.0f).SetLoops(-7).SetDelay(-1.0f);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "duration must be a finite number >= 0"));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "cannot loop forever"));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "SetDelay: delay must be"));
    EXPECT_EQ(logs.lines.size(), 6u);
    logs.Clear();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(negative.isActive());
    EXPECT_EQ(X(), 2.0f);
    EXPECT_EQ(Tween::KillAll(nullptr), 0);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "KillAll: no target"));
    logs.Clear();
}

}  // namespace

// A game's usual peak of tweens is ready in a fresh engine: the pop-ups of a busy race start and end
// theirs without the heap, and the slots are handed out again once free.
TEST_F(TweenLifetime, APeakOfTweensInAFreshEngineTakesNoMemory) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 200; ++i) boxes.push_back(GameObject::Create("Box"));
    for (int round = 0; round < 2; ++round) {
        testing_support::StartCountingAllocations();
        for (GameObject* b : boxes) Tween::Move(b->transform(), glm::vec3(1, 2, 3), 0.25f);
        Run(0.5f);
        EXPECT_EQ(testing_support::StopCountingAllocations(), 0) << "round " << round;
        EXPECT_EQ(boxes.back()->transform()->localPosition(), glm::vec3(1, 2, 3));
        for (GameObject* b : boxes) b->transform()->SetLocalPosition(glm::vec3(0));
    }
}


// Past the ready ones, the records' memory goes back to the block pool with its engine, so the next
// engine of the process (the next race) reaches the same peak from the pool: at most the list's index,
// which doubles, asks the heap again (without the pool, every second record would).
TEST(TweenPool, ALaterEngineReachesAPeakPastTheReadyTweensWithoutTheHeap) {
    constexpr int kPeak = 400;  // more than a fresh engine has ready
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        std::vector<GameObject*> boxes;
        for (int i = 0; i < kPeak; ++i) boxes.push_back(GameObject::Create("Box"));
        testing_support::StartCountingAllocations();
        for (GameObject* b : boxes) Tween::Move(b->transform(), glm::vec3(1, 2, 3), 0.25f);
        const long allocations = testing_support::StopCountingAllocations();
        if (round == 1) {
            EXPECT_LE(allocations, 1);
        }
        EXPECT_EQ(TweenManager::Of(engine).activeCount(), static_cast<size_t>(kPeak));
        for (int i = 0; i < 3; ++i) engine.Frame(0.125f);
        EXPECT_EQ(boxes.back()->transform()->localPosition(), glm::vec3(1, 2, 3));
    }
}
