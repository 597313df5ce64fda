#include "engine/scene3d/ConstraintSystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/PositionConstraint.h"

namespace engine {

namespace {
ConstraintSystem* gCurrent = nullptr;

// Whatever links the constraints gives every Engine its constraint system.
std::unique_ptr<EngineSystem> MakeConstraintSystem() { return std::make_unique<ConstraintSystem>(); }
[[maybe_unused]] const bool kConstraintsRegistered =
    Engine::AddStandardSystem(ConstraintSystem::kRank, MakeConstraintSystem);
}  // namespace

ConstraintSystem::ConstraintSystem() { gCurrent = this; }

ConstraintSystem::~ConstraintSystem() {
    // Constraints still listed outlive this engine's objects: they are in no list from now on.
    for (PositionConstraint* c : list_.items()) c->activeListSlot() = -1;
    if (gCurrent == this) gCurrent = nullptr;
}

ConstraintSystem* ConstraintSystem::Current() { return gCurrent; }

void ConstraintSystem::Add(PositionConstraint* c) { list_.Add(c); }

void ConstraintSystem::Remove(PositionConstraint* c) { list_.Remove(c); }

void ConstraintSystem::LateFrame() {
    ++pass_;
    const auto& items = list_.items();
    for (size_t i = 0; i < items.size(); ++i) SolveInPass(items[i]);
}

void ConstraintSystem::SolveInPass(PositionConstraint* c) {
    if (c->solvedPass == pass_) return;
    c->solvedPass = pass_;  // marked first, so a cycle of constraints ends here
    for (const ConstraintSource& s : c->sources) {
        GameObject* o = s.source.Get();
        if (!o) continue;
        if (auto* upstream = o->GetComponent<PositionConstraint>(); upstream && upstream->isActiveAndEnabled())
            SolveInPass(upstream);
    }
    c->Solve();
}

}  // namespace engine
