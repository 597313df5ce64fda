#pragma once
// Bullet's dynamics world, minus one steady-state allocation: each step it empties its list of
// predictive (continuous detection) contacts with clear(), which frees the storage, and grows it again
// when a fast body nears something. Emptying it with resize(0) keeps the storage.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::detail {

class SteadyDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }
};

}  // namespace engine::detail
