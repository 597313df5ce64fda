// Routines that start or stop others, throw, or lose their object while waiting; delayed calls of 0 s.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {
// Component whose routines append to log, so a test can compare the exact order in which they ran.
class Worker : public Component {
    ENGINE_COMPONENT(Worker)
public:
    std::vector<std::string> log;
    RoutineHandle inner;

    // Logs its first step as soon as it is started, then one entry per frame, so it finishes after
    // the given number of frames. The name is taken by value because the coroutine outlives the
    // caller's temporary string.
    Routine Step(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
        log.push_back(name + " done");
    }
    Routine Outer() {
        log.push_back("outer");
        // The inner routine runs up to its first wait inside this call, so inner0 is logged before
        // the outer one begins waiting.
        inner = StartRoutine(Step("inner", 2));
        co_await Seconds{0.05f};
        log.push_back("outer after");
    }
    Routine StopEverything() {
        co_await NextFrame{};
        log.push_back("stopping");
        // Stops the routine that is making the call. The body still runs on to its next co_await
        // and is never resumed from there.
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Throws() {
        // Waiting first makes the exception surface while a frame resumes the routine, not inside
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("kaput");
    }
};
ENGINE_DEFINE_TYPE(Worker)

struct RoutineEdgeTest : ::testing::Test {
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    Engine engine;
    // Declared after engine, so the object is created once the engine exists. The pointer is not
    // owned by the fixture.
    Worker* worker = GameObject::Create("Worker")->AddComponent<Worker>();
};
}  // namespace

TEST_F(RoutineEdgeTest, ARoutineThatStartsAnotherRunsBothToTheEnd) {
    RoutineHandle outer = worker->StartRoutine(worker->Outer());
    EXPECT_EQ(worker->log, (std::vector<std::string>{"outer", "inner0"}));
    // Five frames are about 0.083 s, enough for the 0.05 s wait; the inner routine is done after
    // two, hence the order below.
    Frames(5);
    EXPECT_EQ(worker->log, (std::vector<std::string>{"outer", "inner0", "inner1", "inner done", "outer after"}));
    EXPECT_FALSE(worker->IsRoutineRunning(outer));
    EXPECT_FALSE(worker->IsRoutineRunning(worker->inner));
}

TEST_F(RoutineEdgeTest, StopAllFromInsideARoutineStopsItAndItsSiblings) {
    RoutineHandle a = worker->StartRoutine(worker->Step("a", 100));
    RoutineHandle b = worker->StartRoutine(worker->StopEverything());
    Frames(4);
    EXPECT_FALSE(worker->IsRoutineRunning(a));
    EXPECT_FALSE(worker->IsRoutineRunning(b));
    // Starting logs a0; the first frame resumes a, then the stopper. A reversed order would lose
    // a1.
    EXPECT_EQ(worker->log, (std::vector<std::string>{"a0", "a1", "stopping"}));
}

TEST_F(RoutineEdgeTest, DeactivationWhileWaitingStopsTheRoutineForGood) {
    RoutineHandle h = worker->StartRoutine(worker->Step("w", 3));
    worker->gameObject()->SetActive(false);
    // The routine ends at deactivation itself, without a frame passing, and activating the object
    // again does not revive it.
    EXPECT_FALSE(worker->IsRoutineRunning(h));
    worker->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_EQ(worker->log, std::vector<std::string>{"w0"});
}

TEST_F(RoutineEdgeTest, AThrowingBodyIsLoggedWithTheObjectNameAndEnds) {
    CaptureLogSink logs;
    RoutineHandle h = worker->StartRoutine(worker->Throws());
    Frames(3);
    // Must be an ASSERT, because the lines below index the first entry.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Error);
    EXPECT_NE(logs.lines[0].message.find("Worker"), std::string::npos) << logs.lines[0].message;
    EXPECT_NE(logs.lines[0].message.find("kaput"), std::string::npos) << logs.lines[0].message;
    EXPECT_FALSE(worker->IsRoutineRunning(h));
    // The component carries on: new routines run.
    worker->StartRoutine(worker->Step("again", 1));
    Frames(1);
    EXPECT_EQ(worker->log, (std::vector<std::string>{"again0", "again done"}));
}

TEST_F(RoutineEdgeTest, InvokeOfZeroSecondsRunsInTheNextFrameOnce) {
    int calls = 0;
    worker->Invoke([&calls] { ++calls; }, 0.0f);
    // Even with no delay the call is not made inside Invoke; it waits for the next frame and does
    // not repeat.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}
