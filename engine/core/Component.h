#pragma once
// Component: behaviour attached to one scene object. Override the hooks you need:
//   Awake      the object became active for the first time; the object's other components exist.
//   OnEnable   the component became active and enabled (after Awake).
//   Start      once, before the first FixedUpdate or Update; the whole scene exists.
//   FixedUpdate every physics step (0.02 s); Update every frame; LateUpdate after tweens, every frame.
//   OnDisable  it stopped being active and enabled; OnDestroy at the end of the frame it was destroyed in.
// A hook that throws is caught where the engine calls it and logged with the object's name.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    virtual const TypeInfo& type() const = 0;
    const std::string& name() const override;
    const std::string& typeName() const;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Routines and delayed calls (engine/routine/Routine.h; made by the routine library, which keeps them
    // in the running engine's scheduler). They stop when the object leaves the active hierarchy.
    // Starts a routine: its body runs now up to its first wait. Refused (with a warning) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls `method` once after `seconds` of frame time; survives deactivation, not destruction.
    template <class T>
    void Invoke(void (T::*method)(), float seconds);
    void Invoke(std::function<void()> call, float seconds);
    // Invoke of a member (of this component's own class), stored without allocating.
    void InvokeMember(void (Component::*method)(), float seconds);
    void CancelInvoke();

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

protected:
    Component();
    // For a component that is set up from outside before it ever wakes (a view made under an inactive
    // root): its OnDestroy runs when it goes, woken or not.
    void WantOnDestroyUnwoken() { state_.destroyWanted = true; }

private:
    friend class Engine;
    friend class GameObject;
    friend void Destroy(Component* component);

    // Engine bookkeeping.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
        bool startPending = false;
        bool destroyPending = false;
        bool destroyCalled = false;  // OnDestroy ran (it runs once)
        bool destroyWanted = false;  // OnDestroy runs even if the component never woke
        bool listed = false;         // in the engine's hook lists (active and enabled)
        int hookSlots[3] = {-1, -1, -1};  // index in the FixedUpdate, Update, LateUpdate lists, -1 when not in one
    };
    State& engineState() { return state_; }

    GameObject* gameObject_ = nullptr;  // owner; set before Awake
    bool enabled_ = true;
    State state_;
};

}  // namespace engine

// Declares a component (or data asset) class to the engine's type system.
#define ENGINE_COMPONENT(T)                                               \
public:                                                                   \
    static constexpr const char* kTypeName = #T;                          \
    const ::engine::TypeInfo& type() const override;                   \
                                                                          \
private:

// In the type's .cpp (with engine/core/Describe.h included): defines type() through the registry.
#define ENGINE_DEFINE_TYPE(T) \
    const ::engine::TypeInfo& T::type() const { return ::engine::TypeRegistry::Get<T>(); }

#include "engine/core/detail/ComponentTemplates.h"
