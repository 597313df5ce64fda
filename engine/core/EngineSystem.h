#pragma once
// A subsystem the frame drives at fixed points (physics, UI layout). Systems are owned by whoever made
// them and registered with the Engine for their lifetime.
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
