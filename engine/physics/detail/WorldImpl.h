#pragma once
// Inside PhysicsWorld: the Bullet world, and the records that tie colliders and rigid bodies to it.
//
// Every collider has its own convex shape, sized with its object's scale, and a placement (pose) at
// its centre. A solid collider attached to a rigid body is a child of that body's compound shape; any
// other collider (a trigger, or a static solid) is a collision object of its own, outside Bullet's
// object list: a static solid in the broadphase's fixed tree (StaticSet), a trigger in a tree of its own
// (TriggerSet), since triggers meet nothing inside Bullet. Trigger overlaps are found by WorldStep.cpp
// with exact shape tests against both trees' candidates, swept along the step's motion.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/List.h"
#include "engine/base/PooledNew.h"
#include "engine/base/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/StaticSet.h"
#include "engine/physics/detail/TriggerSet.h"
#include "engine/physics/detail/SteadyDynamicsWorld.h"
#include "engine/physics/detail/SteadySolver.h"

namespace engine {
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

namespace detail {

struct BodyRecord;

// Tags in btCollisionObject::userIndex saying what userPointer points at.
enum : int { kColliderTag = 1, kBodyTag = 2 };

// Broadphase groups and masks.
enum : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupMovedByCode = 4,
};

// Records come from the engine's pooled memory, like the objects they stand for: a stack of boxes laid
// during play registers its colliders and bodies without asking the heap.
struct ColliderRecord {
    ENGINE_POOLED_NEW
    Collider* collider = nullptr;
    Ref<Collider> ref;
    Transform* transform = nullptr;
    GameObject* parent = nullptr;  // the object's parent when last placed; a change may change the body
    BodyRecord* body = nullptr;    // attached rigid body, nullptr when static
    std::unique_ptr<btConvexShape> shape;
    glm::vec3 shapeScale{1.0f};    // the object's scale the shape was built for
    ColliderShape shapeFrom;       // and the collider's description
    bool trigger = false;          // as placed
    bool standalone = false;       // `object` stands for it (a trigger, or a static solid)
    bool fixed = false;            // a static solid: in the broadphase's fixed tree only (StaticSet)
    TriggerSet::Entry triggerEntry;  // a standalone trigger: its place in WorldImpl::triggers_
    uint32_t watch = UINT32_MAX;   // its transform's entry in WorldImpl::watched_
    btCollisionObject object;
    int childIndex = -1;           // in the body's compound, for solids of a body
    btTransform localToBody = btTransform::getIdentity();
    btTransform pose = btTransform::getIdentity();      // now
    btTransform prevPose = btTransform::getIdentity();  // at the end of the previous step
    bool moved = false;            // listed in WorldImpl::moved_
    uint32_t syncedVersion = 0;    // transform version last handed to the simulation
    uint64_t firstStep = 0;        // the first step it takes part in: placed there, not swept there
    size_t index = 0;              // in WorldImpl::colliders_
};

struct BodyRecord {
    ENGINE_POOLED_NEW
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    // With one solid collider the Bullet body is that collider's shape, placed at the collider (so
    // Bullet's continuous detection, which needs a convex shape, applies); with several it is a compound
    // placed at the object. `offset` is the Bullet body's placement relative to the object.
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> body;
    btTransform offset = btTransform::getIdentity();
    btTransform stepStart = btTransform::getIdentity();  // Bullet placement before the step
    List<ColliderRecord*> solids;    // the shape's parts, in order
    List<ColliderRecord*> triggers;  // trigger colliders that follow this body
    bool inWorld = false;  // in Bullet's world: not when moved by code without a solid (see RebuildBody)
    bool built = false;    // RebuildBody has run
    bool movedByCode = false;  // as placed: kinematic or every axis frozen
    uint32_t syncedVersion = 0;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    bool moveQueued = false;  // listed in WorldImpl::moves_
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    size_t index = 0;  // in WorldImpl::bodies_
    // A body moved by code is awake in Bullet only from a move until the step after it (see
    // WorldImpl::awakeMovedByCode_); Bullet's own deactivation never looks at bodies of mass 0.
    uint64_t lastMoveStep = 0;
    size_t awakeSlot = SIZE_MAX;  // in WorldImpl::awakeMovedByCode_, SIZE_MAX when asleep
};

// An overlapping collider pair, ordered by handle so each pair has one form.
struct TriggerPair {
    Ref<Collider> a;
    Ref<Collider> b;
    static uint64_t Key(const Ref<Collider>& r) { return (uint64_t(r.rawIndex()) << 32) | r.rawGeneration(); }
    static TriggerPair Of(const Ref<Collider>& x, const Ref<Collider>& y) {
        return Key(x) < Key(y) ? TriggerPair{x, y} : TriggerPair{y, x};
    }
    bool Involves(const Ref<Collider>& r) const { return a == r || b == r; }
    bool operator<(const TriggerPair& o) const {
        const uint64_t ka = Key(a), ko = Key(o.a);
        return ka != ko ? ka < ko : Key(b) < Key(o.b);
    }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

// Watches every transform a collider stands on, so a step visits the
// colliders that moved (by code, or with an ancestor) instead of every collider.
class WorldImpl final : public TransformWatcher {
public:
    WorldImpl(Engine& engine, PhysicsWorld& owner);
    ~WorldImpl();

    // Membership (WorldPlacement.cpp).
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
    void QueueMove(BodyRecord& b);

    // The step (WorldStep.cpp).
    void Step(float dt);
    // Each list against its budget in the engine's MemoryBudget: one warning for a list grown past it.
    void CheckBudgets() const;
    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const { return gravity_; }

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t triggerPairCount() const { return pairs_.size(); }

    void OnTransformMoved(Transform& transform, uint32_t cookie) override;

private:
    // Placement.
    BodyRecord* FindBody(const ColliderRecord& r) const;
    void BuildShape(ColliderRecord& r);
    void Place(ColliderRecord& r, bool rebuildBody = true, bool findBody = true);
    void Unplace(ColliderRecord& r, bool rebuildBody = true);
    void Refresh(ColliderRecord& r);
    void RebuildBody(BodyRecord& b);
    void ConfigureBody(BodyRecord& b, bool wasMovedByCode, bool wasBuilt);
    btTransform LocalToBody(const BodyRecord& b, const ColliderRecord& r) const;
    void SetPose(ColliderRecord& r, const btTransform& pose);  // marks it moved, unless it is new
    void MarkMoved(ColliderRecord& r);
    void WakeBodiesNear(const btVector3& min, const btVector3& max);

    // Step phases.
    void SyncMovedByCode();
    void WakeMovedByCode(BodyRecord& b);
    void SleepStillMovedByCode();
    void ForgetAwake(BodyRecord& b);
    void WriteBackDynamic();
    void ClampCompoundMotion(BodyRecord& b);
    void FindTriggerPairs();
    void Query(ColliderRecord& r);
    void TestPair(ColliderRecord& q, ColliderRecord& o);
    void DispatchTriggerEvents();

    // Trigger callbacks.
    enum class Event { Enter, Stay, Exit };
    void Send(Event e, const TriggerPair& p);
    void Notify(Collider* self, Event e, Collider* other);
    void NotifyObject(GameObject* o, Event e, Collider* other);
    bool Current(const TriggerPair& p) const;
    void EndPairsOf(const Ref<Collider>& ref);

    // Every collider whose bounds touch the box, from Bullet's trees (solids), the trigger tree, or both.
    enum class Among { Solids, Triggers, All };
    void CollectCandidates(const btVector3& min, const btVector3& max, Among among);
    void Watch(ColliderRecord& r);
    void Unwatch(ColliderRecord& r);
    void SyncCollider(ColliderRecord& r);

    Engine& engine_;
    PhysicsWorld& owner_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t stepCount_ = 0;  // steps begun

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SteadyDynamicsWorld> world_;
    std::unique_ptr<StaticSet> statics_;
    TriggerSet triggers_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<ColliderRecord*> moved_;  // placements that changed since the previous step's end
    // Bodies moved by code that code has moved lately. The others sleep, so Bullet's passes over
    // kinematic bodies (kinematic state, bounds) skip them: a standing kinematic body costs no step time.
    std::vector<BodyRecord*> awakeMovedByCode_;
    std::vector<BodyRecord*> moves_;  // bodies with a MovePosition or MoveRotation for the next step

    // Transforms with colliders, each watched once with its index here as the cookie; the ones that moved since the last
    // step are listed in queued_ (each once).
    struct Watched {
        Transform* transform = nullptr;
        List<ColliderRecord*> colliders;
        bool queued = false;
    };
    std::vector<Watched> watched_;
    std::vector<uint32_t> freeWatched_;
    std::vector<uint32_t> queued_;
    std::vector<uint32_t> syncing_;

    // Trigger pairs: pairs_ holds the last finished step's set (sorted), found_ this step's while it
    // is being built; the event lists are reused every step.
    std::vector<TriggerPair> pairs_;
    std::vector<TriggerPair> found_;
    std::vector<TriggerPair> exits_;
    std::vector<TriggerPair> enters_;
    std::vector<TriggerPair> stays_;
    std::vector<TriggerPair> ended_;  // pairs of colliders that left the world, being told (EndPairsOf)
    // Pairs found only by sweeping this step's motion (apart at its end), and the previous step's.
    std::vector<TriggerPair> passedThrough_;
    std::vector<TriggerPair> lastPassedThrough_;
    std::vector<const btCollisionObject*> candidates_;
    btNodeStack queryStack_;
};

}  // namespace detail
}  // namespace engine
