#pragma once
// The records that tie colliders and rigid bodies to the Bullet world, and what a record works out from
// its own component alone: a collider's shape and its placement on its body, a body's mass and motion.
//
// Every collider has its own convex shape, sized with its object's scale, and a placement (pose) at
// its centre. A solid collider attached to a rigid body is a child of that body's compound shape; any
// other collider (a trigger, or a static solid) is a collision object of its own, outside Bullet's
// object list: a static solid in the broadphase's fixed tree (StaticSet), a trigger in a tree of its own
// (TriggerSet), since triggers meet nothing inside Bullet.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/List.h"
#include "engine/base/PooledNew.h"
#include "engine/base/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/TriggerSet.h"

namespace engine {
class GameObject;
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
    TriggerSet::Entry triggerEntry;  // a standalone trigger: its place in BulletWorld's trigger set
    uint32_t watch = UINT32_MAX;   // its transform's entry in TransformSync's watched list
    btCollisionObject object;
    int childIndex = -1;           // in the body's compound, for solids of a body
    btTransform localToBody = btTransform::getIdentity();
    btTransform pose = btTransform::getIdentity();      // now
    btTransform prevPose = btTransform::getIdentity();  // at the end of the previous step
    bool moved = false;            // listed in Placement's moved colliders
    uint32_t syncedVersion = 0;    // transform version last handed to the simulation
    uint64_t firstStep = 0;        // the first step it takes part in: placed there, not swept there
    size_t index = 0;              // in Placement's colliders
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
    bool inWorld = false;  // in Bullet's world: not when moved by code without a solid (see Placement::RebuildBody)
    bool built = false;    // Placement::RebuildBody has run
    bool movedByCode = false;  // as placed: kinematic or every axis frozen
    uint32_t syncedVersion = 0;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    bool moveQueued = false;  // listed in TransformSync's queued moves
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    size_t index = 0;  // in Placement's bodies
    // A body moved by code is awake in Bullet only from a move until the step after it (see Placement's
    // awake list); Bullet's own deactivation never looks at bodies of mass 0.
    uint64_t lastMoveStep = 0;
    size_t awakeSlot = SIZE_MAX;  // in Placement's awake list, SIZE_MAX when asleep
};

// Makes the collider's shape for its description and its object's scale; a record whose shape was built
// for both as they are keeps it, and nothing is allocated. Negative sizes are used by magnitude, with a
// warning.
void BuildShape(ColliderRecord& r);

// Where the collider stands relative to the body's object.
btTransform LocalToBody(const BodyRecord& b, const ColliderRecord& r);

// Mass, inertia, axes, damping, gravity flag and continuous detection from the body's Rigidbody. A body
// let go by code (moved by code before, built) starts at rest.
void ConfigureBody(BodyRecord& b, bool wasMovedByCode, bool wasBuilt);

}  // namespace detail
}  // namespace engine
