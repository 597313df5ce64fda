// Contents: watching transforms; queued moves; what code moved, into Bullet before the step; dynamic
// bodies, out of Bullet after it.
#include "engine/physics/detail/TransformSync.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/CompoundSweep.h"
#include "engine/physics/detail/Placement.h"
#include "engine/physics/detail/Poses.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/ShapeQueries.h"

namespace engine::detail {

// Carries placements both ways between engine transforms and Bullet, using transform version
// numbers to tell what is out of date. Moved transforms report through a watcher callback that
// only queues an index, and the work waits for SyncMovedByCode, to be run before the step.
// WriteBackDynamic, run after it, writes simulated placements to the transforms and records the
// resulting versions, so the next SyncMovedByCode does not mistake them for moves made by code.
// Records hold indices into the watched list, so entries are recycled in place and not erased.
TransformSync::TransformSync(BulletWorld& bullet, Placement& placement, const PhysicsBudget& budget)
    : bullet_(bullet), placement_(placement) {
    ReserveBudget(moves_, budget.movedBodies);
    ReserveBudget(watched_, budget.watched);
    ReserveBudget(freeWatched_, budget.freeWatched);
    ReserveBudget(queued_, budget.queuedWatched);
    ReserveBudget(syncing_, budget.syncing);
}

TransformSync::~TransformSync() {
    // A freed entry has a null transform and no watcher to remove. The entry's position in the
    // vector is the cookie it was registered with.
    for (Watched& w : watched_)
        if (w.transform) w.transform->RemoveWatcher(this, static_cast<uint32_t>(&w - watched_.data()));
}

void TransformSync::CheckBudgets(const PhysicsBudget& budget) const {
    CheckBudget(moves_, budget.movedBodies);
    CheckBudget(watched_, budget.watched);
    CheckBudget(freeWatched_, budget.freeWatched);
    CheckBudget(queued_, budget.queuedWatched);
    CheckBudget(syncing_, budget.syncing);
}

// ---- Watching --------------------------------------------------------------------------------------------

void TransformSync::Watch(ColliderRecord& r) {
    Transform* t = r.transform;
    // Colliders on the same transform share one entry: when the transform is already watched,
    // FindWatcher supplies its index in r.watch and the record just joins the list.
    if (!t->FindWatcher(this, r.watch)) {
        if (freeWatched_.empty()) {
            r.watch = static_cast<uint32_t>(watched_.size());
            watched_.emplace_back();
        } else {
            r.watch = freeWatched_.back();
            freeWatched_.pop_back();
        }
        watched_[r.watch].transform = t;
        t->AddWatcher(this, r.watch);
    }
    watched_[r.watch].colliders.push_back(&r);
}

void TransformSync::Unwatch(ColliderRecord& r) {
    // UINT32_MAX marks a record that is not watched, so unwatching twice does nothing.
    if (r.watch == UINT32_MAX) return;
    Watched& w = watched_[r.watch];
    w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), &r));
    if (w.colliders.empty()) {
        w.transform->RemoveWatcher(this, r.watch);
        w.transform = nullptr;
        // The index must leave the queue before it is freed. Otherwise the next sync would visit
        // an empty entry, or a new transform reusing the index could be listed twice.
        if (w.queued) {
            w.queued = false;
            queued_.erase(std::find(queued_.begin(), queued_.end(), r.watch));
        }
        freeWatched_.push_back(r.watch);
    }
    r.watch = UINT32_MAX;
}

void TransformSync::OnTransformMoved(Transform&, uint32_t cookie) {
    Watched& w = watched_[cookie];
    if (w.queued) return;
    w.queued = true;
    queued_.push_back(cookie);
}

// ---- Queued moves ----------------------------------------------------------------------------------------

void TransformSync::QueueMove(BodyRecord& b) {
    if (b.moveQueued) return;
    b.moveQueued = true;
    moves_.push_back(&b);
}

void TransformSync::ForgetMove(BodyRecord& b) {
    if (b.moveQueued) moves_.erase(std::find(moves_.begin(), moves_.end(), &b));
}

// ---- Into Bullet -----------------------------------------------------------------------------------------

void TransformSync::SyncMovedByCode() {
    // Queued moves go first because they change transforms, which the two later passes compare by
    // version. Colliders come last because a sole solid that shifted on its body places the Bullet
    // body again with a new offset.
    ApplyQueuedMoves();
    SyncBodies();
    SyncMovedColliders();
}

void TransformSync::ApplyQueuedMoves() {
    for (BodyRecord* b : moves_) {
        if (b->hasMovePosition) b->transform->SetPosition(b->movePosition);
        if (b->hasMoveRotation) b->transform->SetRotation(b->moveRotation);
        b->hasMovePosition = b->hasMoveRotation = b->moveQueued = false;
    }
    moves_.clear();
}

// Only bodies in Bullet's world have a placement there to keep up (its object list holds nothing but
// them); the others, moved by code with triggers only, leave those to follow on their own.
void TransformSync::SyncBodies() {
    SteadyDynamicsWorld& world = bullet_.dynamics();
    const btCollisionObjectArray& inWorld = world.getCollisionObjectArray();
    for (int i = 0; i < inWorld.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(inWorld[i]->getUserPointer());
        const uint32_t version = b.transform->version();
        if (version == b.syncedVersion) continue;
        b.syncedVersion = version;
        btRigidBody& body = *b.body;
        // The offset turns the object's placement into the Bullet body's. With an unrotated object
        // at (10,0,0) and an offset of (0,1,0), the body stands at (10,1,0).
        const btTransform pose = BodyPose(b.transform) * b.offset;
        // A body moved by code keeps its previous placement as the interpolation start: Bullet derives its
        // velocity from the difference, which is what pushes dynamic bodies away.
        body.setWorldTransform(pose);
        if (b.movedByCode) {
            placement_.WakeMovedByCode(b);
        } else {
            // A dynamic body is teleported: with both placements equal, the jump leaves no
            // difference to be read as motion. Forced activation matters too, since
            // WriteBackDynamic skips sleeping bodies.
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        world.updateSingleAabb(&body);
    }
}

// Colliders whose transform moved; handling one may queue others (a refresh re-reads transforms).
void TransformSync::SyncMovedColliders() {
    // The swap leaves queued_ empty, and clearing the flags before any collider is handled lets a
    // transform that moves meanwhile queue again. Such entries wait for the next call.
    syncing_.swap(queued_);
    for (const uint32_t w : syncing_) watched_[w].queued = false;
    for (size_t k = 0; k < syncing_.size(); ++k) {
        Watched& w = watched_[syncing_[k]];
        // By index: a refresh may move records between bodies, never out of this list.
        for (size_t i = 0; i < w.colliders.size(); ++i) SyncCollider(*w.colliders[i]);
    }
    syncing_.clear();
}

void TransformSync::SyncCollider(ColliderRecord& r) {
    const uint32_t version = r.transform->version();
    // Colliders that WriteBackDynamic already brought up to date stop here, even if their
    // transform was queued.
    if (version == r.syncedVersion) return;
    r.syncedVersion = version;
    // Scale is compared by magnitude, so going from 2 to -2 on an axis keeps the shape, while 2 to
    // 3 causes a refresh.
    if (r.collider->gameObject()->parent() != r.parent || placement_.FindBody(r) != r.body ||
        glm::abs(r.transform->lossyScale()) != r.shapeScale) {
        placement_.Refresh(r);  // re-parented or re-scaled
        return;
    }
    const btTransform pose = ColliderPose(r.transform, r.collider->center());
    if (r.standalone) {
        r.object.setWorldTransform(pose);
        // A static solid still waiting for its Flush has no broadphase proxy to update; the world
        // transform set above is what it will join with.
        if (r.trigger)
            bullet_.triggers().Move(r.triggerEntry);
        else if (!bullet_.statics().Waiting(&r.object))
            bullet_.dynamics().updateSingleAabb(&r.object);
        if (!r.trigger) {
            btVector3 mn, mx, pmn, pmx;
            r.shape->getAabb(pose, mn, mx);
            // r.pose still holds the old placement here, which is why SetPose comes last. A unit
            // box moved from x = 0 to x = 5 wakes bodies near the whole span from -0.5 to 5.5, so
            // those it left and those it reached both respond.
            r.shape->getAabb(r.pose, pmn, pmx);
            mn.setMin(pmn);
            mx.setMax(pmx);
            bullet_.WakeBodiesNear(mn, mx);  // a static collider moved: whatever rested on or near it wakes
        }
    } else if (r.body) {
        BodyRecord& b = *r.body;
        const btTransform local = LocalToBody(b, r);
        // When the whole body moves, the local placement stays the same apart from rounding. The
        // tolerance keeps that rounding from reshaping and waking the body.
        if (!NearTransform(local, r.localToBody)) {  // moved on its body by code
            r.localToBody = local;
            // A sole solid's body stands at the collider, so the body itself shifts. In a compound
            // the body stays at the object and just the child moves, with the compound's bounds
            // recalculated.
            if (b.solids.size() == 1) {
                b.offset = local;
                b.body->setWorldTransform(BodyPose(b.transform) * b.offset);
                if (!b.movedByCode) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            } else {
                b.compound.updateChildTransform(r.childIndex, local, true);
            }
            bullet_.dynamics().updateSingleAabb(b.body.get());
            if (b.movedByCode)
                placement_.WakeMovedByCode(b);
            else
                b.body->activate(true);
        }
    }
    placement_.SetPose(r, pose);
}

// ---- Out of Bullet ---------------------------------------------------------------------------------------

void TransformSync::WriteBackDynamic() {
    SteadyDynamicsWorld& world = bullet_.dynamics();
    const btAlignedObjectArray<btRigidBody*>& dynamic = world.getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(dynamic[i]->getUserPointer());
        // A sleeping body has not been moved by the step, so its transform and version stay
        // untouched.
        if (b.movedByCode || !b.body->isActive()) continue;
        // Runs before the placement is read, so that any correction it makes reaches the object.
        if (b.solids.size() > 1) ClampCompoundMotion(world, b);
        // Undoes the offset applied in SyncBodies: a body at (10,1,0) with offset (0,1,0),
        // unrotated, puts the object back at (10,0,0).
        const btTransform w = b.body->getWorldTransform() * b.offset.inverse();  // the object's placement
        b.transform->SetPositionAndRotation(ToGlm(w.getOrigin()), ToGlm(w.getRotation()));
        // Must be read after the write above; an older version would make SyncBodies teleport the
        // body to its own result and force it awake.
        b.syncedVersion = b.transform->version();
        world.updateSingleAabb(b.body.get());
        auto follow = [&](ColliderRecord* r) {
            const btTransform pose = w * r->localToBody;
            r->syncedVersion = r->transform->version();
            if (r->standalone) {  // a trigger of the body
                r->object.setWorldTransform(pose);
                bullet_.triggers().Move(r->triggerEntry);
            }
            // Colliders whose pose came out the same are not listed as moved.
            if (!SameTransform(pose, r->pose)) {
                r->pose = pose;
                placement_.MarkMoved(*r);
            }
        };
        for (ColliderRecord* r : b.solids) follow(r);
        for (ColliderRecord* r : b.triggers) follow(r);
    }
}

}  // namespace engine::detail
