#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    if (Engine* e = Engine::TryGet()) {
        if (state_.listed) e->UnlistForUpdate(this);
    }
    routines_.clear();
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::typeName() const { return type().name; }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || state_.destroyPending) return;
    Engine& engine = Engine::Get();
    if (on) engine.EnableComponent(this);
    else engine.DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Routine could not be started because the object is inactive", this);
        return {};
    }
    RoutineScheduler& scheduler = Engine::Get().routines();
    const uint64_t id = scheduler.NextId();
    auto& promise = routine.handle().promise();
    promise.id = id;
    promise.scheduler = &scheduler;
    routines_.emplace_back(id, std::move(routine));
    ResumeRoutine(id);
    return {id};
}

void Component::ResumeRoutine(uint64_t id) {
    auto find = [this, id] {
        return std::find_if(routines_.begin(), routines_.end(), [id](const auto& r) { return r.first == id; });
    };
    auto it = find();
    if (it == routines_.end()) return;
    Routine::Handle h = it->second.handle();
    if (!h || h.done()) return;

    RoutineScheduler& scheduler = Engine::Get().routines();
    Component* prevOwner = scheduler.currentOwner();
    const uint64_t prevRunning = runningRoutine_;
    scheduler.SetCurrentOwner(this);
    runningRoutine_ = id;
    Engine::Get().Guard(this, "routine", [h]() mutable { h.resume(); });
    runningRoutine_ = prevRunning;
    scheduler.SetCurrentOwner(prevOwner);

    // The body may have started or stopped routines; look the entry up again.
    it = find();
    if (it != routines_.end() && it->second.handle().done()) routines_.erase(it);
    if (routinesDirty_ && runningRoutine_ == 0) CollectFinishedRoutines();
}

void Component::CollectFinishedRoutines() {
    routinesDirty_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& r) { return r.first == 0 || r.second.done(); }),
                    routines_.end());
}

void Component::StopRoutine(RoutineHandle handle) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const auto& r) { return r.first == handle.id; });
    if (it == routines_.end()) return;
    if (runningRoutine_ != 0) {
        // A routine is executing on this component: its frame may be on the stack, so free it afterwards.
        it->first = 0;
        routinesDirty_ = true;
        return;
    }
    routines_.erase(it);
}

void Component::StopAllRoutines() {
    if (routines_.empty()) return;
    if (runningRoutine_ != 0) {
        for (auto& r : routines_) r.first = 0;
        routinesDirty_ = true;
        return;
    }
    routines_.clear();
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle.id != 0 && std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) {
               return r.first == handle.id && !r.second.done();
           });
}

void Component::Invoke(std::function<void()> call, float seconds) {
    RoutineScheduler& s = Engine::Get().routines();
    s.AddDelayedCall(Ref<Component>(this), s.now() + seconds, std::move(call));
}

void Component::CancelInvoke() {
    if (Engine* e = Engine::TryGet()) e->routines().CancelDelayedCalls(this);
}

}  // namespace engine
