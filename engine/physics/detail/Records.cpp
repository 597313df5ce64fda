/*
 * Turns a collider's and a rigid body's settings into what Bullet needs: a scaled shape, a
 * placement relative to the body, and mass, motion limits and continuous detection. ConfigureBody
 * reads the shapes BuildShape made, and takes inertia from the collision shape set on the body, so
 * both must be in place before it runs. Scale goes into shapes and centre offsets, while the
 * transforms hold just rotation and position.
 */
#include "engine/physics/detail/Records.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Poses.h"
#include "engine/physics/detail/ShapeQueries.h"

namespace engine::detail {
namespace {

// A mirrored object has a negative scale, but shape sizes need its magnitude: -2 counts as 2.
glm::vec3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

}  // namespace

void BuildShape(ColliderRecord& r) {
    const ColliderShape s = r.collider->shape();
    const glm::vec3 scale = AbsScale(r.transform);
    // Unchanged (a body turning solid, a body let go): the shape stands, and nothing is allocated.
    if (r.shape && scale == r.shapeScale && s.kind == r.shapeFrom.kind && s.size == r.shapeFrom.size &&
        s.radius == r.shapeFrom.radius && s.height == r.shapeFrom.height && s.direction == r.shapeFrom.direction)
        return;
    // The raw settings are kept, before any correction below, so an unchanged negative size
    // matches on the next call and does not warn again.
    r.shapeScale = scale;
    r.shapeFrom = s;
    // A finite negative is flipped, -2 to 2; NaN and infinity become 0, so neither reaches Bullet.
    auto nonNegative = [&](float v, const char* what) {
        if (v < 0.0f || !std::isfinite(v)) {
            Log::Warning(std::string("Collider ") + what + " must be a finite value >= 0; using its magnitude", r.collider);
            return std::isfinite(v) ? -v : 0.0f;
        }
        return v;
    };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 size(nonNegative(s.size.x, "size"), nonNegative(s.size.y, "size"), nonNegative(s.size.z, "size"));
            // Bullet takes half extents: size 2 at scale 3 gives 3.
            r.shape = std::make_unique<btBoxShape>(ToBt(size * scale * 0.5f));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            const float maxScale = std::max(scale.x, std::max(scale.y, scale.z));
            r.shape = std::make_unique<btSphereShape>(nonNegative(s.radius, "radius") * maxScale);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = static_cast<int>(s.direction);
            // The modulo picks the two axes across the capsule: for axis 2 they are 0 and 1. The
            // wider of them scales the radius.
            const float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = nonNegative(s.radius, "radius") * radiusScale;
            const float height = nonNegative(s.height, "height") * scale[axis];
            // Bullet wants the length between the cap centres, not the full height: height 2 with
            // radius 0.5 leaves 1. A height below the diameter leaves 0, which makes a sphere.
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
    }
}

btTransform LocalToBody(const BodyRecord& b, const ColliderRecord& r) {
    if (r.transform == b.transform)  // same object: only the centre, exactly
        return btTransform(btQuaternion::getIdentity(), ToBt(r.collider->center() * r.transform->lossyScale()));
    return BodyPose(b.transform).inverse() * ColliderPose(r.transform, r.collider->center());
}

void ConfigureBody(BodyRecord& b, bool wasMovedByCode, bool wasBuilt) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rigidbody;
    b.movedByCode = rb.isMovedByCode();
    if (b.movedByCode) {
        // Zero mass makes Bullet treat the body as immovable by forces and contacts; the nonzero
        // mass set further down undoes that when code lets go.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearFactor(btVector3(1, 1, 1));
        body.setAngularFactor(btVector3(1, 1, 1));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setCcdMotionThreshold(0);
        body.setFlags(0);
        body.updateInertiaTensor();
        return;
    }
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    float mass = rb.mass();
    // Written as a negation so that NaN is caught too. Zero must not get through, as Bullet would
    // make the body static.
    if (!(mass > 0.0f) || !std::isfinite(mass)) mass = 1e-3f;
    btVector3 inertia(0, 0, 0);  // no solid shape: it does not turn
    if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    const FreezeAxes& fp = rb.freezePosition();
    const FreezeAxes& fr = rb.freezeRotation();
    // A factor of 0 cancels motion on a frozen axis, 1 leaves it free.
    const btVector3 linear(fp.x ? 0 : 1, fp.y ? 0 : 1, fp.z ? 0 : 1);
    const btVector3 angular(fr.x ? 0 : 1, fr.y ? 0 : 1, fr.z ? 0 : 1);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
    // The flag keeps Bullet from giving the body the world's gravity when it is added.
    body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
    if (wasMovedByCode && wasBuilt) {
        // A body let go by code starts at rest, not with the speed it was carried at.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Speed survives a rebuild except on frozen axes: (3, -2, 1) with y frozen becomes (3, 0,
        // 1).
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
    }
    // Continuous detection once a step's motion exceeds half the body's thinnest extent; Bullet does it
    // for a single shape, ClampCompoundMotion for a compound.
    if (!b.solids.empty()) {
        btScalar thinnest = BT_LARGE_FLOAT;
        for (const ColliderRecord* r : b.solids) thinnest = std::min(thinnest, ThinnestHalfExtent(*r->shape));
        // The floor keeps the threshold above zero, which would switch detection off. A thinnest
        // half extent of 0.1 gives a threshold of 0.05 and a sphere of 0.08, which fits inside the
        // part.
        thinnest = std::max(btScalar(1e-3), thinnest);
        body.setCcdMotionThreshold(thinnest * 0.5f);
        body.setCcdSweptSphereRadius(thinnest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

}  // namespace engine::detail
