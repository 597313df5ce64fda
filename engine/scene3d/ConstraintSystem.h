#pragma once
// ConstraintSystem: solves every live PositionConstraint once a frame, after all LateUpdates
// (EngineSystem::LateFrame). One process-wide instance; it adds itself to the current Engine when a
// constraint becomes live, so no program or test has to remember to register it.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/scene3d/detail/ActiveList.h"

namespace engine {

class PositionConstraint;

class ConstraintSystem final : public EngineSystem {
public:
    static ConstraintSystem& Instance();

    void Add(PositionConstraint* c);
    void Remove(PositionConstraint* c);
    const std::vector<PositionConstraint*>& constraints() const { return list_.items(); }

    void LateFrame() override;
    // Solves one constraint in the current pass, its constrained sources first (cycles are cut).
    void SolveInPass(PositionConstraint* c);

private:
    ConstraintSystem() = default;

    detail::ActiveList<PositionConstraint> list_;
    uint64_t pass_ = 1;
};

}  // namespace engine
