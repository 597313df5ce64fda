#pragma once
// PhysicsWorld: the rigid-body simulation and trigger reports, driven once per fixed step.
//
// Make one per Engine, after it: `PhysicsWorld physics(engine);` registers itself with the engine for
// its lifetime, and colliders and rigid bodies join it when they become active and enabled. Destroy it
// before the engine.
//
// FixedStep(dt), in order:
//   1. transforms moved by code go to the simulation: static colliders, triggers, bodies moved by code
//      (kinematic or every axis frozen), MovePosition targets, and dynamic bodies that code placed;
//   2. one simulation step of dt;
//   3. dynamic bodies write their position and rotation back to their transforms;
//   4. trigger overlaps of this step are found (exact shapes; moving volumes are swept over their whole
//      motion, so a fast body never skips a thin trigger) and compared with the previous step's:
//      OnTriggerExit for pairs that ended, OnTriggerEnter for pairs that began, then OnTriggerStay for
//      every current pair (the new ones included).
// Callbacks go to every component (enabled or not) of both colliders' objects, and of the attached
// rigid body's object when that is another object, while the object is active; of a pair, the collider
// made first hears first. A collider that leaves the world (deactivated, disabled, destroyed) ends its
// pairs at once: OnTriggerExit goes to each side that is still active.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Component;
class Collider;
class Rigidbody;
namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world registered with the running Engine; nullptr (and an error logged) when none.
    static PhysicsWorld* Find(const Component* forWhom);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);  // (0, -9.81, 0) by default; wakes sleeping bodies

    void FixedStep(float dt) override;

    // Live counts, for tools and tests.
    int bodyCount() const;
    int colliderCount() const;
    int triggerPairCount() const;  // overlapping trigger pairs after the last step

private:
    friend class Collider;
    friend class Rigidbody;
    detail::WorldImpl& impl() { return *impl_; }

    Engine& engine_;
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
