// Component's routine and delayed-call API. Declared on Component so game code writes StartRoutine(Body());
// made here, in the routine library, which keeps each component's routines in the running engine's
// scheduler (the core knows routines only through its system hooks).
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("Routine could not be started because the object is inactive", this);
        return {};
    }
    return RoutineScheduler::Running().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(this, handle);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    const RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(this, handle);
}

void Component::Invoke(std::function<void()> call, float seconds) {
    RoutineScheduler& s = RoutineScheduler::Running();
    s.AddDelayedCall(Ref<Component>(this), s.now() + seconds, std::move(call));
}

void Component::InvokeMember(void (Component::*method)(), float seconds) {
    RoutineScheduler& s = RoutineScheduler::Running();
    s.AddDelayedCall(Ref<Component>(this), s.now() + seconds, method);
}

void Component::CancelInvoke() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->CancelDelayedCalls(this);
}

}  // namespace engine
