/*
 * Holds back a fast body of several solids when its step would carry a part through something
 * solid. One pass before the step stores each such body's transform in stepStart; the clamp after
 * it sweeps a sphere per part from there to the new placement and pulls the whole body back by the
 * smallest hit fraction. Both must surround the same step, or the sweeps start from a stale place.
 */
#include "engine/physics/detail/CompoundSweep.h"

#include <algorithm>

#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/SteadyDynamicsWorld.h"

namespace engine::detail {
namespace {

// The first solid hit by a sweep, skipping the body itself and colliders without a response.
struct FirstSolidHit : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    FirstSolidHit(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me) {
        // Borrowing the body's own filter makes the sweep meet what the body itself would; the
        // body must be in the world, since the proxy is read here.
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        // Returning without calling the base leaves the closest fraction as it was, so a trigger
        // in front cannot hide a wall behind it.
        if (hit.m_hitCollisionObject == self || !hit.m_hitCollisionObject->hasContactResponse()) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
};

}  // namespace

void KeepCompoundStarts(SteadyDynamicsWorld& world) {
    // Bullet's list of the bodies it integrates holds just the dynamic ones in its world: the standing
    // kinematic bodies (a thousand in a long scene) are never visited here.
    const btAlignedObjectArray<btRigidBody*>& dynamic = world.getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(dynamic[i]->getUserPointer());
        if (b.solids.size() > 1) b.stepStart = b.body->getWorldTransform();
    }
}

void ClampCompoundMotion(SteadyDynamicsWorld& world, BodyRecord& b) {
    btRigidBody& body = *b.body;
    const btTransform& end = body.getWorldTransform();
    const btScalar threshold = body.getCcdMotionThreshold();
    if (threshold <= 0 || (end.getOrigin() - b.stepStart.getOrigin()).length2() <= threshold * threshold) return;
    btScalar first = 1;
    for (const ColliderRecord* r : b.solids) {
        const btTransform from = b.stepStart * r->localToBody;
        const btTransform to = end * r->localToBody;
        btSphereShape probe(std::max(btScalar(1e-3), ThinnestHalfExtent(*r->shape) * btScalar(0.8)));
        FirstSolidHit hit(&body, from.getOrigin(), to.getOrigin());
        world.convexSweepTest(&probe, btTransform(to.getRotation(), from.getOrigin()),
                              btTransform(to.getRotation(), to.getOrigin()), hit);
        if (hit.hasHit()) first = std::min(first, hit.m_closestHitFraction);
    }
    if (first >= 1) return;
    // Only the position goes back; the step's rotation stays. With a first hit at 0.25, a 2-unit
    // move ends 0.5 from its start.
    btTransform clamped(end.getRotation(), b.stepStart.getOrigin().lerp(end.getOrigin(), first));
    body.proceedToTransform(clamped);
}

}  // namespace engine::detail
