#pragma once
// Bullet's contact solver with its work arrays reserved up front for a busy scene (a burst stack's pieces
// on the ground and the character: a few hundred contact and friction rows). Bullet grows them by
// doubling from empty in every new world, so the first bursts of each scene reached the heap.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "engine/core/Budget.h"

namespace engine::detail {

class SteadySolver : public btSequentialImpulseConstraintSolver {
public:
    // budget: the room of the work arrays (the engine's MemoryBudget::physics), checked after each solve.
    explicit SteadySolver(const PhysicsBudget& budget = {}) : budget_(budget) {
        ReserveBudget(m_tmpSolverBodyPool, budget_.solverBodies);
        ReserveBudget(m_tmpSolverContactConstraintPool, budget_.solverContacts);
        ReserveBudget(m_tmpSolverContactFrictionConstraintPool, budget_.solverFrictions);
        ReserveBudget(m_orderTmpConstraintPool, budget_.solverContacts);
        ReserveBudget(m_orderFrictionConstraintPool, budget_.solverFrictions);
    }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
        const btScalar residual = btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer, dispatcher);
        CheckBudget(m_tmpSolverBodyPool, budget_.solverBodies);
        CheckBudget(m_tmpSolverContactConstraintPool, budget_.solverContacts);
        CheckBudget(m_tmpSolverContactFrictionConstraintPool, budget_.solverFrictions);
        return residual;
    }

private:
    PhysicsBudget budget_;
};

}  // namespace engine::detail
