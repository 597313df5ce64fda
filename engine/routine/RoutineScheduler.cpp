/*
 * Runs component-owned coroutines and delayed calls against the frame clock, with gCurrent
 * pointing at the scheduler in use. Start files a routine under its owner's instance id and runs
 * it through Resume up to its first co_await, which lands in Suspend and records a wait. After
 * BeginFrame has set the time, Update takes out the waits that are due, sends them through Resume
 * again, and then makes the due delayed calls. Waits name routines by id, so stopping a routine
 * leaves its wait behind and Resume drops it once the id is no longer found.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <memory>

#include "engine/base/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Frame times are sums of float deltas; a wait of exactly 0.3 s at 60 fps must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

RoutineScheduler* gCurrent = nullptr;

// Whatever links the routines gives every Engine its scheduler.
std::unique_ptr<EngineSystem> MakeRoutineScheduler() { return std::make_unique<RoutineScheduler>(); }
[[maybe_unused]] const bool kRoutinesRegistered =
    Engine::AddStandardSystem(RoutineScheduler::kRank, MakeRoutineScheduler);
}  // namespace

// Start fills in the scheduler pointer before the first resume, and initial_suspend holds the body
// back until then.
void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type>) {
    promise->scheduler->Suspend(promise, seconds);
}

// Without an Engine, budget_ keeps its defaults. The two scratch lists get the same room as their
// sources because a whole list can fall due in one frame.
RoutineScheduler::RoutineScheduler() {
    if (const Engine* engine = Engine::TryGet()) budget_ = engine->budget().routines;
    ReserveBudget(waits_, budget_.waits);
    ReserveBudget(resuming_, budget_.waits);
    ReserveBudget(delayed_, budget_.delayed);
    ReserveBudget(dueCalls_, budget_.delayed);
    gCurrent = this;
}

// A scheduler constructed later has taken over gCurrent, and destroying this one must not unset
// it.
RoutineScheduler::~RoutineScheduler() {
    if (gCurrent == this) gCurrent = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }

RoutineScheduler& RoutineScheduler::Running() {
    ENGINE_ASSERT(gCurrent != nullptr, "routines and delayed calls need a running Engine");
    return *gCurrent;
}

RoutineScheduler::Owned* RoutineScheduler::Find(const Component* owner) {
    const auto it = owned_.find(owner->instanceId());
    return it == owned_.end() ? nullptr : &it->second;
}

const RoutineScheduler::Owned* RoutineScheduler::Find(const Component* owner) const {
    const auto it = owned_.find(owner->instanceId());
    return it == owned_.end() ? nullptr : &it->second;
}

// Needs a valid routine, as the handle is used unchecked; Component::StartRoutine turns empty ones
// away. Ids count up from 1, leaving 0 to mark stopped entries and empty handles. Promise and list
// entry must be complete before Resume, which looks the routine up by id and may reach Suspend at
// once.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    const uint64_t id = ++lastId_;
    auto& promise = routine.handle().promise();
    promise.id = id;
    promise.scheduler = this;
    // Entries are kept until the component goes, so a component that starts routines again and again
    // reuses its list.
    owned_[owner->instanceId()].routines.emplace_back(id, std::move(routine));
    Resume(owner, id);
    return {id};
}

void RoutineScheduler::Resume(Component* owner, uint64_t id) {
    Owned* owned = Find(owner);
    if (!owned) return;
    auto find = [owned, id] {
        return std::find_if(owned->routines.begin(), owned->routines.end(),
                            [id](const auto& r) { return r.first == id; });
    };
    auto it = find();
    if (it == owned->routines.end()) return;
    // Copied out because the body may start or stop routines and shift the list entries; the
    // coroutine frame itself stays where it is.
    Routine::Handle h = it->second.handle();
    if (!h || h.done()) return;

    // Map nodes stay put while the body starts routines elsewhere, so `owned` remains valid.
    Component* prevOwner = current_;
    // Saved because resumes nest: if routine 4 starts routine 5 on the same component, running
    // goes 0, 4, 5, 4, 0.
    const uint64_t prevRunning = owned->running;
    current_ = owner;
    owned->running = id;
    Engine::Get().Guard(owner, "routine", [h]() mutable { h.resume(); });
    owned->running = prevRunning;
    current_ = prevOwner;

    // The body may have started or stopped routines; look the entry up again.
    it = find();
    // Asks the coroutine handle rather than the finished flag: a body that ended by throwing is
    // done too, though final_suspend never ran to set the flag.
    if (it != owned->routines.end() && it->second.handle().done()) owned->routines.erase(it);
    // With running back at 0, this is the component's outermost Resume, so none of its bodies is
    // still on the stack.
    if (owned->dirty && owned->running == 0) CollectFinished(*owned);
}

void RoutineScheduler::CollectFinished(Owned& owned) {
    owned.dirty = false;
    owned.routines.erase(std::remove_if(owned.routines.begin(), owned.routines.end(),
                                        [](const auto& r) { return r.first == 0 || r.second.done(); }),
                         owned.routines.end());
}

// A routine may stop itself. Its body then carries on to its next co_await or its end, and a wait
// recorded there later finds no matching id.
void RoutineScheduler::Stop(const Component* owner, RoutineHandle handle) {
    Owned* owned = Find(owner);
    if (!owned) return;
    auto it = std::find_if(owned->routines.begin(), owned->routines.end(),
                           [&](const auto& r) { return r.first == handle.id; });
    if (it == owned->routines.end()) return;
    if (owned->running != 0) {
        // A routine is executing on this component: its frame may be on the stack, so free it afterwards.
        it->first = 0;
        owned->dirty = true;
        return;
    }
    owned->routines.erase(it);
}

// Deactivating or destroying a component also ends up here, so a body that deactivates its own
// object takes the marking branch.
void RoutineScheduler::StopAll(const Component* owner) {
    Owned* owned = Find(owner);
    if (!owned || owned->routines.empty()) return;
    if (owned->running != 0) {
        for (auto& r : owned->routines) r.first = 0;
        owned->dirty = true;
        return;
    }
    owned->routines.clear();
}

bool RoutineScheduler::IsRunning(const Component* owner, RoutineHandle handle) const {
    const Owned* owned = handle.id != 0 ? Find(owner) : nullptr;
    return owned && std::any_of(owned->routines.begin(), owned->routines.end(), [&](const auto& r) {
               return r.first == handle.id && !r.second.done();
           });
}

void RoutineScheduler::ComponentDestroyed(Component* c) {
    StopAll(c);
    CancelDelayedCalls(c);
    // The entry must outlive a running body, because the Resume that called it still holds a
    // pointer to the entry.
    const auto it = owned_.find(c->instanceId());
    if (it != owned_.end() && it->second.running == 0) owned_.erase(it);
}

// Must be reached from a body that Resume is running, since the owner comes from current_.
// Seconds{0.5f} begun in frame 100 at now_ = 10.0 gives resumeAt 10.5 and notBeforeFrame 101.
// Seconds{0} gives resumeAt 10.0, already due, so the frame number alone holds it back until 101.
void RoutineScheduler::Suspend(Routine::promise_type* promise, double seconds) {
    Wait w;
    w.owner = current_;
    w.id = promise->id;
    w.resumeAt = seconds < 0 ? -1.0 : now_ + seconds;
    w.notBeforeFrame = frame_ + 1;
    waits_.push_back(w);
    CheckBudget(waits_, budget_.waits);  // the ones resuming in a frame are some of these
}

void RoutineScheduler::Update() {
    // Take the due waits out first: resumed bodies add new waits to waits_.
    resuming_.clear();
    size_t keep = 0;
    for (size_t i = 0; i < waits_.size(); ++i) {
        const Wait& w = waits_[i];
        const bool due = frame_ >= w.notBeforeFrame && (w.resumeAt < 0 || now_ + kTimeEpsilon >= w.resumeAt);
        if (due)
            resuming_.push_back(w);
        else
            waits_[keep++] = w;
    }
    waits_.resize(keep);
    for (const Wait& w : resuming_)
        if (Component* c = w.owner.Get()) Resume(c, w.id);
    resuming_.clear();

    dueCalls_.clear();
    keep = 0;
    // Compacts in place and keeps the order, so due calls run in the order they were added, not by
    // their times. With A and C due out of A, B, C, D, B moves to slot 0, D to slot 1, and the
    // list shrinks to 2. An entry already in its slot is skipped, as moving a std::function onto
    // itself could lose its target.
    for (size_t i = 0; i < delayed_.size(); ++i) {
        Delayed& d = delayed_[i];
        if (!d.owner) continue;  // owner destroyed: the call dies with it
        if (frame_ >= d.notBeforeFrame && now_ + kTimeEpsilon >= d.at)
            dueCalls_.push_back(std::move(d));
        else if (keep != i)
            delayed_[keep++] = std::move(d);
        else
            ++keep;
    }
    delayed_.resize(keep);
    // Calls added from inside these calls go to delayed_, so dueCalls_ does not change during the
    // loop.
    for (auto& d : dueCalls_) {
        Component* c = d.owner.Get();
        if (!c) continue;
        Engine::Get().Guard(c, "Invoke", [&d, c] {
            if (d.method)
                (c->*d.method)();
            else
                d.call();
        });
    }
    dueCalls_.clear();
}

void RoutineScheduler::AddDelayedCall(Ref<Component> owner, double at, std::function<void()> call) {
    delayed_.push_back({owner, at, frame_ + 1, std::move(call)});
    CheckBudget(delayed_, budget_.delayed);  // the ones due in a frame are some of these
}

void RoutineScheduler::AddDelayedCall(Ref<Component> owner, double at, void (Component::*method)()) {
    delayed_.push_back({owner, at, frame_ + 1, {}, method});
    CheckBudget(delayed_, budget_.delayed);
}

void RoutineScheduler::CancelDelayedCalls(const Component* owner) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [owner](const Delayed& d) { return d.owner.Get() == owner; }),
                   delayed_.end());
}

// Leaves resuming_ and dueCalls_ alone, since Update may be looping over them when a body calls
// this.
void RoutineScheduler::Clear() {
    waits_.clear();
    delayed_.clear();
}

}  // namespace engine
