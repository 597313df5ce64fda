#pragma once
// A subsystem the frame drives at fixed points (physics, UI layout). The program makes them with
// Engine::MakeSystem, which owns them and tears them down after every object; tests and tools may own
// one themselves and register it with AddSystem for its lifetime.
namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 3, once per fixed step after every FixedUpdate: simulate, then send trigger callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // Frame step 7, after every LateUpdate.
    virtual void LateFrame() {}
    // Frame step 8, after destroyed objects are gone (UI layout rebuild).
    virtual void EndOfFrame() {}
    // Before a scene load destroys the old scene's objects.
    virtual void BeforeSceneLoad() {}
};

}  // namespace engine
