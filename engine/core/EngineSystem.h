#pragma once
// A subsystem the frame drives at fixed points (input, tweens, physics, UI layout). The engine's own layers
// above the core register as standard systems (Engine::AddStandardSystem) that every Engine makes; the
// program makes its own with Engine::MakeSystem, which owns them and tears them down after every object;
// tests and tools may own one themselves and register it with AddSystem for its lifetime.
#include <cstdint>

namespace engine {

class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before step 1: the frame's time (already advanced by its dt) and its 1-based number.
    virtual void BeginFrame(double /*time*/, uint64_t /*frame*/) {}
    // Frame step 1, after a scene load asked for in the previous frame has happened (input that came
    // meanwhile was meant for the old scene).
    virtual void PendingLoadApplied() {}
    // Frame step 2: input is sampled for this frame.
    virtual void SampleInput() {}
    // Frame step 3, once per fixed step after every FixedUpdate: simulate, then send trigger callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // Frame steps 5 and 6, after every Update (routines, then tweens).
    virtual void AfterUpdate(float /*dt*/) {}
    // Frame step 7, after every LateUpdate.
    virtual void LateFrame() {}
    // Frame step 8, after destroyed objects are gone (UI layout rebuild).
    virtual void EndOfFrame() {}
    // Before a scene load destroys the old scene's objects.
    virtual void BeforeSceneLoad() {}
    // A component's object left the active hierarchy (its routines stop).
    virtual void ComponentDeactivated(Component* /*c*/) {}
    // A component is being destroyed, before its OnDestroy (its routines and delayed calls go).
    virtual void ComponentDestroyed(Component* /*c*/) {}
    // The engine paused or resumed, or skipped a frame while paused (held input is let go).
    virtual void Paused() {}
};

}  // namespace engine
