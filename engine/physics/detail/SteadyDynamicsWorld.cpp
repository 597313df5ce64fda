#include "engine/physics/detail/SteadyDynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::detail {

void SteadyDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    swept_.clear();
    if (m_nonStaticRigidBodies.size() == 0) return;
    // The bodies Bullet's pass sweeps: awake, dynamic, convex, moving further than their threshold.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar square = body->getCcdSquareMotionThreshold();
        if (!body->isActive() || body->isStaticOrKinematicObject() || square == 0 ||
            !body->getCollisionShape()->isConvex())
            continue;
        const btVector3 motion = body->getLinearVelocity() * timeStep;
        if (motion.length2() <= square) continue;
        swept_.push_back({body, body->getWorldTransform().getOrigin(), body->getLinearVelocity(),
                          body->getCcdMotionThreshold(), false});
    }
    CheckBudget(swept_, sweptBudget_);
    filter_.BeginSweeps(timeStep);
    createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    filter_.EndSweeps();
    // Each hit left a predictive manifold on its body.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        for (Swept& s : swept_)
            if (s.body == m_predictiveManifolds[i]->getBody0()) s.met = true;
}

void SteadyDynamicsWorld::integrateTransforms(btScalar timeStep) {
    // The same start and velocity make the same sweep: it met nothing before, it meets nothing now.
    for (Swept& s : swept_) {
        const bool same = !s.met && s.body->getWorldTransform().getOrigin() == s.origin &&
                          s.body->getLinearVelocity() == s.velocity;
        if (same) s.body->setCcdMotionThreshold(0);
        s.met = !same;  // from here on: whether its threshold stays as it was
    }
    filter_.BeginSweeps(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    filter_.EndSweeps();
    for (const Swept& s : swept_)
        if (!s.met) s.body->setCcdMotionThreshold(s.threshold);
    swept_.clear();
}

}  // namespace engine::detail
