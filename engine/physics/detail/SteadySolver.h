#pragma once
// Bullet's contact solver with its work arrays reserved up front for a busy scene (a burst stack's pieces
// on the ground and the character: a few hundred contact and friction rows). Bullet grows them by
// doubling from empty in every new world, so the first bursts of each scene reached the heap.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::detail {

class SteadySolver : public btSequentialImpulseConstraintSolver {
public:
    SteadySolver() {
        m_tmpSolverBodyPool.reserve(128);
        m_tmpSolverContactConstraintPool.reserve(512);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_orderTmpConstraintPool.reserve(512);
        m_orderFrictionConstraintPool.reserve(1024);
    }
};

}  // namespace engine::detail
