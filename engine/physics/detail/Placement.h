#pragma once
// The colliders' and bodies' records, and where each stands in the Bullet world: a collider is a part of
// its body's shape, or an object of its own (a trigger, or a static solid) in one of BulletWorld's trees;
// a body is built from its solid parts and, moved by code, is awake only from a move until the step after
// it. Colliders whose placement changed since the previous step's end are listed: they look for trigger
// partners in the step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Budget.h"
#include "engine/physics/detail/Records.h"

namespace engine {
class Collider;
class PhysicsWorld;
class Rigidbody;

namespace detail {

class BulletWorld;

class Placement {
public:
    // `stepsBegun` is the world's count of steps begun: a new collider's first step is the next one.
    Placement(PhysicsWorld& owner, BulletWorld& bullet, const uint64_t& stepsBegun, const PhysicsBudget& budget);
    // Components outlive the world: they are cut loose quietly, without trigger callbacks.
    ~Placement();
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    // A record for the collider, linked to it, shaped and posed where it stands; Place puts it in the world.
    ColliderRecord& MakeRecord(Collider* c);
    // Unlinks and frees the record of an unplaced collider.
    void FreeRecord(ColliderRecord& r);

    void AddBody(Rigidbody* rb);
    // Its colliders go to an outer body or become static; quiet (a body being freed) makes them static
    // without looking at the hierarchy, which may be half torn down.
    void RemoveBody(BodyRecord& b, bool quiet);

    // The nearest body in this world on the collider's object or an ancestor.
    BodyRecord* FindBody(const ColliderRecord& r) const;
    void Place(ColliderRecord& r, bool rebuildBody = true, bool findBody = true);
    void Unplace(ColliderRecord& r, bool rebuildBody = true);
    // Placed anew: shape, pose and body as its collider and object are now.
    void Refresh(ColliderRecord& r);
    void RebuildBody(BodyRecord& b);
    void SetPose(ColliderRecord& r, const btTransform& pose);  // marks it moved, unless it is new
    void MarkMoved(ColliderRecord& r);

    // Colliders whose placement changed since the previous step's end.
    const std::vector<ColliderRecord*>& moved() const { return moved_; }
    // The step's motion is used up: what moved now starts from here.
    void EndMotion();

    // A body moved by code was moved: awake until the step after this one.
    void WakeMovedByCode(BodyRecord& b);
    // A body moved by code that stood still through this step goes to sleep.
    void SleepStillMovedByCode();

    // Bullet only updates awake bodies; every body's is set, and it is woken, so sleepers feel it too.
    void SetBodiesGravity(const glm::vec3& g);

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    void CheckBudgets(const PhysicsBudget& budget) const;

private:
    void ForgetAwake(BodyRecord& b);

    PhysicsWorld& owner_;
    BulletWorld& bullet_;
    const uint64_t& stepsBegun_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<ColliderRecord*> moved_;  // placements that changed since the previous step's end
    // Bodies moved by code that code has moved lately. The others sleep, so Bullet's passes over
    // kinematic bodies (kinematic state, bounds) skip them: a standing kinematic body costs no step time.
    std::vector<BodyRecord*> awakeMovedByCode_;
};

}  // namespace detail
}  // namespace engine
