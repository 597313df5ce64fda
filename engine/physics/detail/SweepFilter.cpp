#include "engine/physics/detail/SweepFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace engine::detail {
namespace {
// Added to the grown box: rounding must never turn away a sweep that touches.
constexpr btScalar kSlack = btScalar(0.01);
}  // namespace

bool SweepFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
        return false;
    if (!sweeping_) return true;
    // No pair is added to the cache during a sweep pass: every question is a sweep's, about the swept
    // body (moving) and a candidate.
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const bool aStill = oa->isStaticOrKinematicObject();
    const bool bStill = ob->isStaticOrKinematicObject();
    if (!aStill && !bStill) return false;
    if (aStill && bStill) return true;
    const btCollisionObject& swept = aStill ? *ob : *oa;
    const btCollisionObject& other = aStill ? *oa : *ob;
    if (other.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    return SphereMayReachBox(swept, swept.getCcdSweptSphereRadius(), dt_, other);
}

bool SweepFilter::SphereMayReachBox(const btCollisionObject& body, btScalar radius, btScalar dt,
                                    const btCollisionObject& box) {
    const btRigidBody* rigid = btRigidBody::upcast(&body);
    if (!rigid) return true;
    const btTransform& place = box.getWorldTransform();
    const btVector3 from = place.invXform(body.getWorldTransform().getOrigin());
    const btVector3 motion = place.getBasis().transpose() * (rigid->getLinearVelocity() * dt);
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin() +
                           btVector3(radius + kSlack, radius + kSlack, radius + kSlack);
    // The segment from + t * motion, t in [0, 1], against the grown box, one slab at a time.
    btScalar enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar p = from[axis], d = motion[axis], h = half[axis];
        if (btFabs(d) < SIMD_EPSILON) {
            if (p < -h || p > h) return false;
            continue;
        }
        btScalar t0 = (-h - p) / d, t1 = (h - p) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace engine::detail
