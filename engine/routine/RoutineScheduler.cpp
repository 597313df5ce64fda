#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Frame times are sums of float deltas; a wait of exactly 0.3 s at 60 fps must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type>) {
    promise->scheduler->Suspend(promise, seconds);
}

RoutineScheduler::RoutineScheduler() {
    waits_.reserve(256);
    resuming_.reserve(256);
    delayed_.reserve(64);
    dueCalls_.reserve(64);
}

void RoutineScheduler::Suspend(Routine::promise_type* promise, double seconds) {
    Wait w;
    w.owner = current_;
    w.id = promise->id;
    w.resumeAt = seconds < 0 ? -1.0 : now_ + seconds;
    w.notBeforeFrame = frame_ + 1;
    waits_.push_back(w);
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
        if (Component* c = w.owner.Get()) c->ResumeRoutine(w.id);
    resuming_.clear();

    dueCalls_.clear();
    keep = 0;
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
    for (auto& d : dueCalls_) {
        Component* c = d.owner.Get();
        if (!c) continue;
        Engine::Get().Guard(c, "Invoke", [&d] { d.call(); });
    }
    dueCalls_.clear();
}

void RoutineScheduler::AddDelayedCall(Ref<Component> owner, double at, std::function<void()> call) {
    delayed_.push_back({owner, at, frame_ + 1, std::move(call)});
}

void RoutineScheduler::CancelDelayedCalls(const Component* owner) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [owner](const Delayed& d) { return d.owner.Get() == owner; }),
                   delayed_.end());
}

void RoutineScheduler::Clear() {
    waits_.clear();
    delayed_.clear();
}

}  // namespace engine
