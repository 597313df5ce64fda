#pragma once
// Runs the routines and delayed calls of every component (frame step 5): a standard system every Engine
// makes. Each component's routines live here, found by its instance id; they stop when its object leaves
// the active hierarchy and go, with its delayed calls, when it is destroyed (the engine's system hooks).
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/List.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/Ref.h"
#include "engine/core/Budget.h"
#include "engine/core/EngineSystem.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler final : public EngineSystem {
public:
    static constexpr int kRank = 5;  // frame step 5, before the tweens

    RoutineScheduler();
    ~RoutineScheduler() override;

    // The running engine's scheduler, or null without one; Running() asserts there is one.
    static RoutineScheduler* Current();
    static RoutineScheduler& Running();

    // Component's routine API (see Component.h).
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const Component* owner, RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(const Component* owner, RoutineHandle handle) const;

    // Called by a routine's wait. `seconds < 0` means "next frame".
    void Suspend(Routine::promise_type* promise, double seconds);
    // Frame step 5: resume every routine whose wait is over, then due delayed calls.
    void Update();
    void Clear();

    void AddDelayedCall(Ref<Component> owner, double at, std::function<void()> call);
    // The same for a member of the owner, without allocating.
    void AddDelayedCall(Ref<Component> owner, double at, void (Component::*method)());
    void CancelDelayedCalls(const Component* owner);

    // Frame time at the start of the frame; waits begun during it count from here.
    double now() const { return now_; }

    // System hooks.
    void BeginFrame(double now, uint64_t frame) override {
        now_ = now;
        frame_ = frame;
    }
    void AfterUpdate(float) override { Update(); }
    void ComponentDeactivated(Component* c) override { StopAll(c); }
    void ComponentDestroyed(Component* c) override;

private:
    // One component's routines: (id, routine), id 0 once stopped while a body of the same component runs.
    // Entries and their lists take pooled memory: components made during play (a pick-up, an obstacle) start
    // their routines without asking the heap.
    struct Owned {
        List<std::pair<uint64_t, Routine>> routines;
        uint64_t running = 0;  // id of the routine whose body is executing now
        bool dirty = false;    // stopped entries wait for the running body to return
    };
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
        void (Component::*method)() = nullptr;  // instead of call: a member of the owner, stored in place
    };

    Owned* Find(const Component* owner);
    const Owned* Find(const Component* owner) const;
    // Resumes the routine with this id, if its component still runs it.
    void Resume(Component* owner, uint64_t id);
    static void CollectFinished(Owned& owned);

    std::unordered_map<int, Owned, std::hash<int>, std::equal_to<int>, PoolAllocator<std::pair<const int, Owned>>>
        owned_;  // by the component's instance id
    std::vector<Wait> waits_;
    std::vector<Wait> resuming_;
    std::vector<Delayed> delayed_;
    std::vector<Delayed> dueCalls_;
    RoutineBudget budget_;  // the room of the lists above: the engine's MemoryBudget::routines
    Component* current_ = nullptr;  // the component whose routine body is executing
    double now_ = 0;
    uint64_t frame_ = 0;
    uint64_t lastId_ = 0;
};

}  // namespace engine
