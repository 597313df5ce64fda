#include "engine/scene3d/ConstraintSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/PositionConstraint.h"

namespace engine {

ConstraintSystem& ConstraintSystem::Instance() {
    static auto* instance = new ConstraintSystem();  // never destroyed: constraints may outlive statics
    return *instance;
}

void ConstraintSystem::Add(PositionConstraint* c) {
    list_.Add(c);
    // Each new Engine starts without systems; join the one that is running now.
    if (Engine* e = Engine::TryGet(); e && !e->FindSystem<ConstraintSystem>()) e->AddSystem(this);
}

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
