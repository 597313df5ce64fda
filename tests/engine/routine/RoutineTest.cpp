// Timed routines: first step inside StartRoutine, waits measured in frame time, stop on deactivation.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {
class Runner : public Component {
    ENGINE_COMPONENT(Runner)
public:
    std::vector<std::string> log;
    // Logs the frame number after each wait, so a test can tell exactly when the routine was
    // resumed.
    Routine Wait(float seconds) {
        log.push_back("begin");
        co_await Seconds{seconds};
        log.push_back("after wait at frame " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("next frame " + std::to_string(Time::frameCount()));
    }
    // ticks goes up once inside StartRoutine and then once a frame, for as long as the routine
    // lives.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Stops itself during its first step, while StartRoutine has not yet returned. "never" is
    // logged only if the routine is wrongly resumed after that.
    Routine StopsItself() {
        log.push_back("self");
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    int ticks = 0;
};
ENGINE_DEFINE_TYPE(Runner)

struct RoutineTest : ::testing::Test {
    Engine engine;
    Runner* runner = GameObject::Create("R")->AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsResumeInTheFirstFrameAfterTheWait) {
    engine.Frame(1.0f / 60);  // frame 0 done
    runner->StartRoutine(runner->Wait(0.3f));
    EXPECT_EQ(runner->log, std::vector<std::string>{"begin"});
    // Started at the end of frame 0 (time 1/60); 0.3 s have passed at time 19/60, during frame 18.
    int frame = 1;
    // The limit of 40 frames turns a wait that never ends into a failed assertion instead of a
    // hanging test.
    while (runner->log.size() < 2 && frame < 40) {
        engine.Frame(1.0f / 60);
        ++frame;
    }
    // Has to be an ASSERT: the lines below index the log and would read past its end if the wait
    // had not finished.
    ASSERT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(runner->log[1], "after wait at frame 18");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runner->log[2], "next frame 19");
}

TEST_F(RoutineTest, AWaitOfZeroResumesNextFrameNotNow) {
    runner->StartRoutine(runner->Wait(0.0f));
    // Only "begin" so far: the zero wait still suspends the routine, and "after wait" comes with
    // the next frame.
    EXPECT_EQ(runner->log.size(), 1u);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesAndReactivatingDoesNotRestartThem) {
    runner->StartRoutine(runner->Forever());
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    // One tick inside StartRoutine and one for each of the two frames. The same 3 at the end shows
    // that neither the inactive frame nor the one after reactivation added any.
    EXPECT_EQ(runner->ticks, 3);
    runner->gameObject()->SetActive(false);
    engine.Frame(1.0f / 60);
    runner->gameObject()->SetActive(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runner->ticks, 3);
}

TEST_F(RoutineTest, StopByHandleAndSelfStopAreSafe) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_TRUE(runner->IsRoutineRunning(h));
    runner->StopRoutine(h);
    // Stopping a routine that has already ended must do nothing, so callers may keep old handles.
    runner->StopRoutine(h);
    EXPECT_FALSE(runner->IsRoutineRunning(h));
    runner->StartRoutine(runner->StopsItself());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runner->log, std::vector<std::string>{"self"});
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    runner->gameObject()->SetActive(false);
    // The returned handle tests false, and the body does not run at all: even its first step would
    // have made ticks 1.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_EQ(runner->ticks, 0);
}

TEST_F(RoutineTest, DelayedCallSurvivesDeactivationNotDestruction) {
    int calls = 0;
    runner->Invoke([&calls] { ++calls; }, 0.1f);
    runner->gameObject()->SetActive(false);
    // 0.1 s is about six frames, so ten are enough for the call to land, all of them with the
    // object inactive.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    runner->Invoke([&calls] { ++calls; }, 0.1f);
    // Destroyed before the call is due, so it must be dropped. The runner pointer is not to be
    // used from here on.
    Destroy(runner->gameObject());
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
}
