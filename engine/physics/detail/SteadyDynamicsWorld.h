#pragma once
// Bullet's dynamics world, minus one steady-state allocation: each step it empties its list of
// predictive (continuous detection) contacts with clear(), which frees the storage, and grows it again
// when a fast body nears something. Emptying it with resize(0) keeps the storage.
// It also lets a body stay in the world while it turns kinematic or dynamic (see FollowMass).
// Its continuous detection judges its sweeps' candidates with a SweepFilter, and sweeps a body once a
// step when it can: Bullet sweeps each fast body before solving (for predictive contacts) and again after
// (to stop it at what it would hit); a body whose first sweep met nothing and whose place and velocity
// the solver left alone (a body in free flight) would sweep the same path again, so it is not.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <vector>

#include "engine/core/Budget.h"
#include "engine/physics/detail/SweepFilter.h"

namespace engine::detail {

class SteadyDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    // budget: the room of the step's list of swept bodies (the engine's MemoryBudget::physics).
    SteadyDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* config, const PhysicsBudget& budget = {})
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), sweptBudget_(budget.swept) {
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        ReserveBudget(swept_, sweptBudget_);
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
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    // A fast body as its first sweep of the step found it, and whether that sweep met anything.
    struct Swept {
        btRigidBody* body;
        btVector3 origin, velocity;
        btScalar threshold;
        bool met;
    };
    SweepFilter filter_;
    std::vector<Swept> swept_;
    Budget sweptBudget_;
};

}  // namespace engine::detail
