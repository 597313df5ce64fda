#pragma once
// Bullet's dynamics world, minus one steady-state allocation: each step it empties its list of
// predictive (continuous detection) contacts with clear(), which frees the storage, and grows it again
// when a fast body nears something. Emptying it with resize(0) keeps the storage.
// It also lets a body stay in the world while it turns kinematic or dynamic (see FollowMass).
// Its continuous detection judges its sweeps' candidates with a SweepFilter.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/detail/SweepFilter.h"

namespace engine::detail {

class SteadyDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    SteadyDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    }
    ~SteadyDynamicsWorld() override { m_broadphasePairCache->getOverlappingPairCache()->setOverlapFilterCallback(nullptr); }

    // Bullet reads a body of mass 0 (kinematic) as static and leaves it out of the bodies it integrates
    // when it is added; a body kept in the world across that change joins or leaves them here, as it
    // would by being removed and added again.
    void FollowMass(btRigidBody* body) {
        const bool listed = m_nonStaticRigidBodies.findLinearSearch(body) < m_nonStaticRigidBodies.size();
        if (body->isStaticObject() && listed)
            m_nonStaticRigidBodies.remove(body);
        else if (!body->isStaticObject() && !listed)
            m_nonStaticRigidBodies.push_back(body);
    }

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        if (m_nonStaticRigidBodies.size() > 0) {
            filter_.BeginSweeps(timeStep);
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
            filter_.EndSweeps();
        }
    }
    void integrateTransforms(btScalar timeStep) override {
        filter_.BeginSweeps(timeStep);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        filter_.EndSweeps();
    }

private:
    SweepFilter filter_;
};

}  // namespace engine::detail
