#pragma once
// Inside PhysicsWorld: the parts of the simulation, and the calls that tie them together.
//
//   BulletWorld    Bullet's dynamics world, the static and trigger trees beside it, box queries
//   Placement      the colliders' and bodies' records, and where each stands in the Bullet world
//   TransformSync  what code moved goes into Bullet before a step; dynamic bodies come out after it
//   TriggerPairs   each step's overlapping pairs, told as enter, stay and exit callbacks
//
// Records.h holds the records themselves; CompoundSweep.h the continuous detection of compound bodies.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Placement.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/TransformSync.h"
#include "engine/physics/detail/TriggerPairs.h"

namespace engine {
class Collider;
class Engine;
class PhysicsWorld;
class Rigidbody;

namespace detail {

class WorldImpl final {
public:
    WorldImpl(Engine& engine, PhysicsWorld& owner);
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    void AddCollider(Collider* c);
    // Ends its trigger pairs at once (OnTriggerExit), unless quiet (a collider being freed).
    void RemoveCollider(Collider* c, bool quiet = false);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    // Its colliders go to an outer body or become static; quiet (a body being freed) makes them static
    // without looking at the hierarchy, which may be half torn down.
    void RemoveBody(Rigidbody* rb, bool quiet = false);
    void BodyChanged(Rigidbody* rb);
    // MovePosition or MoveRotation was called: the next step applies it.
    void QueueMove(BodyRecord& b) { sync_.QueueMove(b); }

    void Step(float dt);
    // Each list against its budget in the engine's MemoryBudget: one warning for a list grown past it.
    void CheckBudgets() const;
    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const { return bullet_.gravity(); }

    size_t bodyCount() const { return placement_.bodyCount(); }
    size_t colliderCount() const { return placement_.colliderCount(); }
    size_t triggerPairCount() const { return pairs_.count(); }

private:
    Engine& engine_;
    uint64_t stepCount_ = 0;  // steps begun
    // Each part is made after the parts it uses and torn down before them.
    BulletWorld bullet_;
    Placement placement_;
    TransformSync sync_;
    TriggerPairs pairs_;
};

}  // namespace detail
}  // namespace engine
