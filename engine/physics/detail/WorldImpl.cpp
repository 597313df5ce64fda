#include "engine/physics/detail/WorldImpl.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/CompoundSweep.h"

namespace engine::detail {

WorldImpl::WorldImpl(Engine& engine, PhysicsWorld& owner)
    : engine_(engine),
      bullet_(glm::vec3(0.0f, -9.81f, 0.0f), engine.budget().physics),
      placement_(owner, bullet_, stepCount_, engine.budget().physics),
      sync_(bullet_, placement_, engine.budget().physics),
      pairs_(engine, bullet_, engine.budget().physics) {}

// ---- Membership ------------------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider* c) {
    ColliderRecord& r = placement_.MakeRecord(c);
    sync_.Watch(r);
    placement_.Place(r);
}

void WorldImpl::RemoveCollider(Collider* c, bool quiet) {
    ColliderRecord* r = c->record_;
    if (!r) return;
    const Ref<Collider> ref = r->ref;
    placement_.Unplace(*r);
    sync_.Unwatch(*r);
    placement_.FreeRecord(*r);
    if (quiet)
        pairs_.DropPairsOf(ref);
    else
        pairs_.EndPairsOf(ref);
}

void WorldImpl::ColliderChanged(Collider* c) {
    if (ColliderRecord* r = c->record_) placement_.Refresh(*r);
}

void WorldImpl::AddBody(Rigidbody* rb) { placement_.AddBody(rb); }

void WorldImpl::RemoveBody(Rigidbody* rb, bool quiet) {
    BodyRecord* b = rb->record_;
    if (!b) return;
    sync_.ForgetMove(*b);
    placement_.RemoveBody(*b, quiet);
}

void WorldImpl::BodyChanged(Rigidbody* rb) {
    if (BodyRecord* b = rb->record_) placement_.RebuildBody(*b);
}

// ---- The step --------------------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    ++stepCount_;
    // 1. What code moved goes to Bullet. New static solids join their tree first; new triggers join theirs
    //    after the moves, since they are usually placed just after being made.
    bullet_.statics().Flush();
    sync_.SyncMovedByCode();
    bullet_.triggers().Flush();
    // 2. One Bullet step of exactly dt, no substeps; compounds keep where they start it, for their sweeps.
    //    Bodies moved by code that stood still through it go to sleep.
    KeepCompoundStarts(bullet_.dynamics());
    bullet_.dynamics().stepSimulation(dt, 0, dt);
    placement_.SleepStillMovedByCode();
    // 3. Dynamic bodies hand their placement back to their objects.
    sync_.WriteBackDynamic();
    // 4. This step's trigger pairs; the step's motion is then used up, and the pairs are told.
    pairs_.Find(placement_.moved());
    placement_.EndMotion();
    pairs_.Dispatch();
    CheckBudgets();
}

void WorldImpl::CheckBudgets() const {
    const PhysicsBudget& budget = engine_.budget().physics;
    placement_.CheckBudgets(budget);
    sync_.CheckBudgets(budget);
    pairs_.CheckBudgets(budget);
    bullet_.CheckBudgets(budget);
}

void WorldImpl::SetGravity(const glm::vec3& g) {
    bullet_.SetGravity(g);
    placement_.SetBodiesGravity(g);
}

}  // namespace engine::detail
