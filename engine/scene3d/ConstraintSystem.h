#pragma once
// ConstraintSystem: solves every live PositionConstraint once a frame, after all LateUpdates
// (EngineSystem::LateFrame). A standard system: every Engine makes one (whatever links the constraints
// registers it), owns it and tears it down with its other systems after the objects.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/scene3d/detail/ActiveList.h"

namespace engine {

class PositionConstraint;

class ConstraintSystem final : public EngineSystem {
public:
    static constexpr int kRank = 7;  // frame step 7, after every LateUpdate

    ConstraintSystem();
    ~ConstraintSystem() override;
    // The running engine's system, or null without one.
    static ConstraintSystem* Current();

    void Add(PositionConstraint* c);
    void Remove(PositionConstraint* c);
    const std::vector<PositionConstraint*>& constraints() const { return list_.items(); }

    void LateFrame() override;
    // Solves one constraint in the current pass, its constrained sources first (cycles are cut).
    void SolveInPass(PositionConstraint* c);

private:
    detail::ActiveList<PositionConstraint> list_;
    uint64_t pass_ = 1;
};

}  // namespace engine
