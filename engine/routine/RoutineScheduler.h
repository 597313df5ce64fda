#pragma once
// Resumes suspended routines when their waits are over (frame step 5), and runs delayed calls.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();

    // Called by a routine's wait. `seconds < 0` means "next frame".
    void Suspend(Routine::promise_type* promise, double seconds);
    // Frame step 5: resume every routine whose wait is over, then due delayed calls.
    void Update();
    void Clear();

    void AddDelayedCall(Ref<Component> owner, double at, std::function<void()> call);
    void CancelDelayedCalls(const Component* owner);

    // The routine being stepped, so its wait knows its owner and start time.
    Component* currentOwner() const { return current_; }
    void SetCurrentOwner(Component* c) { current_ = c; }
    // Frame time at the start of the frame; waits begun during it count from here.
    void BeginFrame(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    double now() const { return now_; }
    uint64_t NextId() { return ++lastId_; }


private:
    struct Wait {
        Ref<Component> owner;
        uint64_t id;                      // promise id: stale once the owner stopped that routine
        double resumeAt;                  // frame time at which it may resume
        uint64_t notBeforeFrame;          // never resumes in the frame that started the wait
    };
    struct Delayed {
        Ref<Component> owner;
        double at;
        uint64_t notBeforeFrame;
        std::function<void()> call;
    };

    std::vector<Wait> waits_;
    std::vector<Wait> resuming_;
    std::vector<Delayed> delayed_;
    std::vector<Delayed> dueCalls_;
    Component* current_ = nullptr;
    double now_ = 0;
    uint64_t frame_ = 0;
    uint64_t lastId_ = 0;
};

}  // namespace engine
