// Colliders and bodies joining, leaving and changing: where each collider lives in the Bullet world.
// Contents: the world's making and unmaking; colliders (shapes, placing, watching their transforms);
// bodies (adding, removing, rebuilding, configuring, waking what stands near).
#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/Poses.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/WorldImpl.h"

#include "engine/base/ScratchVector.h"

namespace engine::detail {
namespace {

glm::vec3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

template <class List, class T>
void SwapRemove(List& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

WorldImpl::WorldImpl(Engine& engine, PhysicsWorld& owner) : engine_(engine), owner_(owner) {
    UseBulletMemoryPools();  // before anything of Bullet's is made
    // Bullet's default pools of 4,096 contact manifolds and collision algorithms are written through when
    // made, a tenth of a headless start in page faults; a busy scene uses far fewer (past a pool's end Bullet
    // takes memory from the heap).
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<SteadySolver>();
    world_ = std::make_unique<SteadyDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders and triggers sleep and are moved by hand, so a step's cost follows moving bodies.
    world_->setForceUpdateAllAabbs(false);
    statics_ = std::make_unique<StaticSet>(*broadphase_, *dispatcher_);
    // CheckBudgets goes through the same lists with the same budgets, so a list added to one
    // belongs in the other.
    const PhysicsBudget& budget = engine.budget().physics;
    ReserveBudget(colliders_, budget.colliders);
    ReserveBudget(bodies_, budget.bodies);  // loose pieces a scene bursts stay until the scene goes
    ReserveBudget(moved_, budget.movedColliders);
    ReserveBudget(moves_, budget.movedBodies);
    ReserveBudget(watched_, budget.watched);
    ReserveBudget(freeWatched_, budget.freeWatched);
    ReserveBudget(queued_, budget.queuedWatched);
    ReserveBudget(syncing_, budget.syncing);
    ReserveBudget(pairs_, budget.triggerPairs);
    ReserveBudget(found_, budget.foundPairs);
    ReserveBudget(passedThrough_, budget.passedThrough);
    ReserveBudget(lastPassedThrough_, budget.passedThrough);
    ReserveBudget(exits_, budget.pairEvents);
    ReserveBudget(enters_, budget.pairEvents);
    ReserveBudget(stays_, budget.stays);
    ReserveBudget(ended_, budget.pairEvents);
    ReserveBudget(candidates_, budget.candidates);
}

void WorldImpl::CheckBudgets() const {
    const PhysicsBudget& budget = engine_.budget().physics;
    CheckBudget(colliders_, budget.colliders);
    CheckBudget(bodies_, budget.bodies);
    CheckBudget(moved_, budget.movedColliders);
    CheckBudget(moves_, budget.movedBodies);
    CheckBudget(watched_, budget.watched);
    CheckBudget(freeWatched_, budget.freeWatched);
    CheckBudget(queued_, budget.queuedWatched);
    CheckBudget(syncing_, budget.syncing);
    CheckBudget(pairs_, budget.triggerPairs);
    CheckBudget(found_, budget.foundPairs);
    CheckBudget(passedThrough_, budget.passedThrough);
    CheckBudget(lastPassedThrough_, budget.passedThrough);
    CheckBudget(exits_, budget.pairEvents);
    CheckBudget(enters_, budget.pairEvents);
    CheckBudget(stays_, budget.stays);
    CheckBudget(ended_, budget.pairEvents);
    CheckBudget(candidates_, budget.candidates);
}

WorldImpl::~WorldImpl() {
    // Components outlive the world: cut them loose quietly, without trigger callbacks.
    for (auto& r : colliders_) {
        r->collider->world_ = nullptr;
        r->collider->record_ = nullptr;
        if (r->fixed) statics_->Remove(&r->object);
    }
    for (Watched& w : watched_)
        if (w.transform) w.transform->RemoveWatcher(this, static_cast<uint32_t>(&w - watched_.data()));
    for (auto& b : bodies_) {
        b->rigidbody->world_ = nullptr;
        b->rigidbody->record_ = nullptr;
        if (b->inWorld) world_->removeRigidBody(b->body.get());
    }
    // Bullet's parts go after the world that uses them. The bodies were taken out of it above
    // because their records are freed later than this.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ---- Colliders -------------------------------------------------------------------------------------------

BodyRecord* WorldImpl::FindBody(const ColliderRecord& r) const {
    // The nearest body wins: the walk starts at the collider's own object and goes up through its
    // parents. A Rigidbody without a record, or in another world, is passed over and the walk goes
    // on. AddBody and RemoveBody rely on this, setting or clearing record_ before colliders look
    // for their body.
    for (const GameObject* o = r.collider->gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->record_ && rb->world_ == &owner_) return rb->record_;
    return nullptr;
}

// Assigning r.shape frees the old shape, so nothing in Bullet may still use it: Refresh calls
// Unplace first, and AddCollider has no old shape yet.
void WorldImpl::BuildShape(ColliderRecord& r) {
    const ColliderShape s = r.collider->shape();
    const glm::vec3 scale = AbsScale(r.transform);
    // Unchanged (a body turning solid, a body let go): the shape stands, and nothing is allocated.
    if (r.shape && scale == r.shapeScale && s.kind == r.shapeFrom.kind && s.size == r.shapeFrom.size &&
        s.radius == r.shapeFrom.radius && s.height == r.shapeFrom.height && s.direction == r.shapeFrom.direction)
        return;
    r.shapeScale = scale;
    // Kept as given, before negative values are turned round, so a later call with the same
    // negative size matches above and returns without warning again.
    r.shapeFrom = s;
    auto nonNegative = [&](float v, const char* what) {
        // A value of -2 becomes 2; NaN and either infinity become 0.
        if (v < 0.0f || !std::isfinite(v)) {
            Log::Warning(std::string("Collider ") + what + " must be a finite value >= 0; using its magnitude", r.collider);
            return std::isfinite(v) ? -v : 0.0f;
        }
        return v;
    };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 size(nonNegative(s.size.x, "size"), nonNegative(s.size.y, "size"), nonNegative(s.size.z, "size"));
            r.shape = std::make_unique<btBoxShape>(ToBt(size * scale * 0.5f));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float maxScale = std::max(scale.x, std::max(scale.y, scale.z));
            r.shape = std::make_unique<btSphereShape>(nonNegative(s.radius, "radius") * maxScale);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = static_cast<int>(s.direction);
            // The radius follows the larger of the two axes across the capsule, the height the
            // axis along it. Bullet's capsule takes only the cylinder's length, without the round
            // ends. Along y, with radius 0.5, height 2 and scale (2, 3, 1), the radius is 1, the
            // whole height 6 and the cylinder 4. A height below two radii leaves a cylinder of 0,
            // in effect a sphere.
            const float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = nonNegative(s.radius, "radius") * radiusScale;
            const float height = nonNegative(s.height, "height") * scale[axis];
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
    }
}

// BodyPose times this result gives ColliderPose again. On a shared object the inverse would only
// add rounding error, so it is skipped; the centre takes the signed scale there, so a mirrored
// object mirrors it.
btTransform WorldImpl::LocalToBody(const BodyRecord& b, const ColliderRecord& r) const {
    if (r.transform == b.transform)  // same object: only the centre, exactly
        return btTransform(btQuaternion::getIdentity(), ToBt(r.collider->center() * r.transform->lossyScale()));
    return BodyPose(b.transform).inverse() * ColliderPose(r.transform, r.collider->center());
}

// Needs r.shape and r.pose set, and r out of the world. A trigger becomes a Bullet object of its
// own even when it belongs to a body; a solid does so only without a body, otherwise its shape
// joins the body's. With rebuildBody false the caller must run RebuildBody itself, once for all
// the colliders it places; findBody false leaves r.body null.
void WorldImpl::Place(ColliderRecord& r, bool rebuildBody, bool findBody) {
    MarkMoved(r);  // its pairs may differ now (new, re-shaped, another body): it looks for partners anew
    r.trigger = r.collider->isTrigger();
    r.parent = r.collider->gameObject()->parent();
    r.body = findBody ? FindBody(r) : nullptr;
    if (r.body) {
        r.localToBody = LocalToBody(*r.body, r);
        if (r.trigger) {
            r.body->triggers.push_back(&r);
        } else {
            r.body->solids.push_back(&r);
            if (rebuildBody) RebuildBody(*r.body);
        }
    }
    if (r.trigger || !r.body) {
        btCollisionObject& o = r.object;
        o.setCollisionShape(r.shape.get());
        o.setWorldTransform(r.pose);
        o.setInterpolationWorldTransform(r.pose);
        o.setUserPointer(&r);
        o.setUserIndex(kColliderTag);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.forceActivationState(ISLAND_SLEEPING);
        if (r.trigger) {
            triggers_.Add(r.triggerEntry, &o);
        } else {
            statics_->Add(&o, kGroupStatic, kGroupDynamic);
            r.fixed = true;
        }
        r.standalone = true;
        // A sleeping body does not notice a solid appearing against it, so those whose bounds
        // touch are woken. A trigger pushes nothing and wakes nobody.
        if (!r.trigger) {
            btVector3 mn, mx;
            r.shape->getAabb(r.pose, mn, mx);
            WakeBodiesNear(mn, mx);
        }
    }
}

// Undoes Place, and does nothing for a collider that is not placed. It goes by r.trigger as Place
// stored it, not by what the collider says now, so a collider switched between solid and trigger
// is still taken out of the right container.
void WorldImpl::Unplace(ColliderRecord& r, bool rebuildBody) {
    if (r.standalone) {
        if (!r.trigger) {
            btVector3 mn, mx;
            r.shape->getAabb(r.pose, mn, mx);
            WakeBodiesNear(mn, mx);  // what rested on it falls
        }
        if (r.fixed)
            statics_->Remove(&r.object);
        else
            triggers_.Remove(r.triggerEntry);
        r.standalone = false;
        r.fixed = false;
    }
    if (BodyRecord* b = r.body) {
        r.body = nullptr;
        if (r.trigger) {
            SwapRemove(b->triggers, &r);
        } else {
            // Order is kept, as childIndex is a position in this list. With rebuildBody false the
            // later solids' indices and the body's Bullet shape are out of date until the caller
            // rebuilds or frees the body.
            b->solids.erase(std::find(b->solids.begin(), b->solids.end(), &r));
            r.childIndex = -1;
            if (rebuildBody) RebuildBody(*b);
        }
    }
}

// The order matters: the collider leaves Bullet before its shape may be replaced, and shape and
// pose are ready before Place reads them.
void WorldImpl::Refresh(ColliderRecord& r) {
    Unplace(r);
    BuildShape(r);
    r.syncedVersion = r.transform->version();
    SetPose(r, ColliderPose(r.transform, r.collider->center()));
    Place(r);
}

void WorldImpl::SetPose(ColliderRecord& r, const btTransform& pose) {
    // firstStep is one past the steps begun when the collider was added. Added after 5 steps it is
    // 6, so poses set before or during step 6 land here with no motion behind them; from step 7 on
    // they count as motion.
    if (r.firstStep >= stepCount_) {
        // Placed by code before its first step (made, then positioned): it starts there rather than
        // sweeping there from where it was made.
        r.pose = r.prevPose = pose;
        return;
    }
    if (SameTransform(pose, r.pose)) return;
    r.pose = pose;
    MarkMoved(r);
}

void WorldImpl::MarkMoved(ColliderRecord& r) {
    if (r.moved) return;
    r.moved = true;
    moved_.push_back(&r);
}

void WorldImpl::AddCollider(Collider* c) {
    ENGINE_ASSERT(c->record_ == nullptr, "collider added to a physics world twice");
    // Records live on the heap behind unique_ptr, so the pointers held by Bullet, the body lists
    // and moved_ stay good when colliders_ grows or its entries change places.
    auto rec = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *rec;
    r.collider = c;
    r.ref = c;
    r.transform = c->transform();
    r.syncedVersion = r.transform->version();
    BuildShape(r);
    r.pose = ColliderPose(r.transform, c->center());
    r.prevPose = r.pose;
    r.firstStep = stepCount_ + 1;
    r.index = colliders_.size();
    colliders_.push_back(std::move(rec));
    c->record_ = &r;
    c->world_ = &owner_;
    Watch(r);
    Place(r);
}

void WorldImpl::RemoveCollider(Collider* c, bool quiet) {
    ColliderRecord* r = c->record_;
    if (!r) return;
    const Ref<Collider> ref = r->ref;
    Unplace(*r);
    Unwatch(*r);
    if (r->moved) moved_.erase(std::find(moved_.begin(), moved_.end(), r));
    c->record_ = nullptr;
    c->world_ = nullptr;
    const size_t i = r->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();  // frees the record
    // This comes last because Exit callbacks may add or remove other colliders: by now the lists
    // are consistent and this collider has no record. That is also why ref was copied out before
    // the record was freed.
    if (quiet)
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const TriggerPair& p) { return p.Involves(ref); }),
                     pairs_.end());
    else
        EndPairsOf(ref);
}

// Colliders on one transform share one slot in watched_, so the transform needs only one watcher.
// The slot's index is the watcher's cookie and stays good when watched_ grows; freed slots are
// used again first.
void WorldImpl::Watch(ColliderRecord& r) {
    Transform* t = r.transform;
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

// The last collider to leave gives the slot up. A pending entry in queued_ must go with it, or it
// would stand for a slot that is empty or already serves another transform. UINT32_MAX marks a
// record that watches nothing.
void WorldImpl::Unwatch(ColliderRecord& r) {
    if (r.watch == UINT32_MAX) return;
    Watched& w = watched_[r.watch];
    w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), &r));
    if (w.colliders.empty()) {
        w.transform->RemoveWatcher(this, r.watch);
        w.transform = nullptr;
        if (w.queued) {
            w.queued = false;
            queued_.erase(std::find(queued_.begin(), queued_.end(), r.watch));
        }
        freeWatched_.push_back(r.watch);
    }
    r.watch = UINT32_MAX;
}

void WorldImpl::OnTransformMoved(Transform&, uint32_t cookie) {
    Watched& w = watched_[cookie];
    if (w.queued) return;
    w.queued = true;
    queued_.push_back(cookie);
}

void WorldImpl::ColliderChanged(Collider* c) {
    if (ColliderRecord* r = c->record_) Refresh(*r);
}

// ---- Bodies ----------------------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody* rb) {
    ENGINE_ASSERT(rb->record_ == nullptr, "rigid body added to a physics world twice");
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.rigidbody = rb;
    b.transform = rb->transform();
    // Mass 1, the empty compound and unit inertia only get the body made; RebuildBody at the end
    // puts in the real shape, mass and placement.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b.compound, btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    b.solids.reserve(2);  // a body turning solid later adds its collider without allocating
    b.triggers.reserve(2);
    b.body->setLinearVelocity(ToBt(rb->velocity_));
    b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
    b.index = bodies_.size();
    bodies_.push_back(std::move(rec));
    // Set before the search below, since FindBody only accepts a Rigidbody that has a record in
    // this world.
    rb->record_ = &b;
    rb->world_ = &owner_;

    // Colliders below that were static, or attached to an outer body, now belong to this one.
    ScratchVector<Collider*> below;
    rb->gameObject()->GetComponentsInChildren(*below);
    ScratchVector<BodyRecord*> outer;
    for (Collider* c : *below) {
        ColliderRecord* r = c->record_;
        // A collider with a nearer body of its own below this one keeps it, since FindBody returns
        // that body.
        if (!r || c->world_ != &owner_ || r->body == &b || FindBody(*r) != &b) continue;
        // Noted before Unplace clears r->body. A trigger is no part of a body's Bullet shape, so
        // losing one calls for no rebuild. Three solids taken from one outer body list it three
        // times; the sort and unique below leave one rebuild.
        if (r->body && !r->trigger) outer->push_back(r->body);
        Unplace(*r, false);
        Place(*r, false);
    }
    std::sort(outer->begin(), outer->end());
    outer->erase(std::unique(outer->begin(), outer->end()), outer->end());
    for (BodyRecord* o : *outer) RebuildBody(*o);
    RebuildBody(b);
}

void WorldImpl::RemoveBody(Rigidbody* rb, bool quiet) {
    BodyRecord* b = rb->record_;
    if (!b) return;
    // Saved for AddBody, which starts the new Bullet body with these velocities if the Rigidbody
    // is added again.
    rb->velocity_ = ToGlm(b->body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(b->body->getAngularVelocity());
    if (b->inWorld) {
        world_->removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    // Cleared before the colliders are placed again, or FindBody could hand them back to the body
    // that is leaving.
    rb->record_ = nullptr;
    rb->world_ = nullptr;
    ForgetAwake(*b);
    if (b->moveQueued) moves_.erase(std::find(moves_.begin(), moves_.end(), b));

    // Its colliders go to an outer body, or become static.
    ScratchVector<ColliderRecord*> attached;
    attached->assign(b->solids.begin(), b->solids.end());
    attached->insert(attached->end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRecord* r : *attached) Unplace(*r, false);
    ScratchVector<BodyRecord*> outer;
    for (ColliderRecord* r : *attached) {
        Place(*r, false, !quiet);
        if (r->body && !r->trigger) outer->push_back(r->body);
    }

    const size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees the record

    std::sort(outer->begin(), outer->end());
    outer->erase(std::unique(outer->begin(), outer->end()), outer->end());
    for (BodyRecord* o : *outer) RebuildBody(*o);
}

void WorldImpl::QueueMove(BodyRecord& b) {
    // The flag keeps a body in moves_ once, and RemoveBody trusts it to tell whether the list has
    // to be searched.
    if (b.moveQueued) return;
    b.moveQueued = true;
    moves_.push_back(&b);
}

void WorldImpl::BodyChanged(Rigidbody* rb) {
    if (BodyRecord* b = rb->record_) RebuildBody(*b);
}

// Makes the Bullet body agree with the solids and triggers listed in b: shape first, then
// placement, then mass and motion settings, then its membership in Bullet's world. Run it after a
// change to the solids; it can be repeated, and a dynamic body comes out of it awake.
void WorldImpl::RebuildBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    // Both are read now because ConfigureBody overwrites movedByCode and needs the old value to
    // recognise a body being let go.
    const bool wasBuilt = b.built;
    const bool wasMovedByCode = b.movedByCode;
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& r = *b.solids[i];
        r.childIndex = static_cast<int>(i);
        r.localToBody = LocalToBody(b, r);
        if (b.solids.size() > 1) b.compound.addChildShape(r.localToBody, r.shape.get());
    }
    for (ColliderRecord* r : b.triggers) r->localToBody = LocalToBody(b, *r);
    // A lone solid serves as the body's shape directly, and offset shifts the Bullet body to that
    // solid's centre. Unrotated at unit scale, an object at (0, 2, 0) with a centre of (0, 0.5, 0)
    // has its Bullet body at (0, 2.5, 0), so whatever reads the Bullet pose back must undo offset.
    // In a compound the children carry their own placements, and the object's origin is the centre
    // of mass.
    if (b.solids.size() == 1) {
        b.offset = b.solids[0]->localToBody;
        body.setCollisionShape(b.solids[0]->shape.get());
    } else {
        b.offset = btTransform::getIdentity();
        body.setCollisionShape(&b.compound);
    }

    const btTransform pose = BodyPose(b.transform) * b.offset;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.syncedVersion = b.transform->version();
    // Runs after the shape is set, since it computes inertia from it, and before the groups below,
    // which depend on the movedByCode it stores.
    ConfigureBody(b, wasMovedByCode, wasBuilt);
    b.built = true;
    ForgetAwake(b);
    // Moved by code and without a solid, it meets nothing in Bullet: only its triggers (objects of their
    // own) take part, so Bullet's per-step passes need not visit it at all.
    if (b.movedByCode && b.solids.empty()) {
        if (b.inWorld) world_->removeRigidBody(&body);
        b.inWorld = false;
        return;
    }

    // Bullet pairs two objects only if each one's mask holds the other's group. Bodies moved by
    // code therefore meet dynamic ones but neither each other nor static colliders, while dynamic
    // bodies meet all three groups.
    const int group = b.movedByCode ? kGroupMovedByCode : kGroupDynamic;
    const int mask = b.movedByCode ? kGroupDynamic : kGroupDynamic | kGroupStatic | kGroupMovedByCode;
    if (b.inWorld) {
        // It stays in Bullet's world, broadphase proxy and all (a kinematic body let go allocates nothing): its
        // bounds and filter change in place, and its pairs are found again for the new shape and filter.
        btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        world_->FollowMass(&body);
        // Done by hand because the world does not refresh the bounds of sleeping objects, and a
        // body moved by code is put to sleep just below.
        world_->updateSingleAabb(&body);
        statics_->PairAgain(proxy);
    } else {
        world_->addRigidBody(&body, group, mask);
        b.inWorld = true;
    }
    // Bullet sets its own gravity on add; ours goes after.
    if (b.movedByCode) {
        // Asleep until code moves it (awakeMovedByCode_); it stands where it was built, at rest.
        body.forceActivationState(ISLAND_SLEEPING);
    } else {
        body.setGravity(b.rigidbody->useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
        // The forced state overrides the sleep that a body moved by code was put in; activate also
        // restarts its sleep timer, so the changed body gets time to settle.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

void WorldImpl::ConfigureBody(BodyRecord& b, bool wasMovedByCode, bool wasBuilt) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rigidbody;
    b.movedByCode = rb.isMovedByCode();
    if (b.movedByCode) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearFactor(btVector3(1, 1, 1));
        body.setAngularFactor(btVector3(1, 1, 1));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setCcdMotionThreshold(0);
        body.setFlags(0);
        body.updateInertiaTensor();
        return;
    }
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    float mass = rb.mass();
    // Bullet reads mass 0 as immovable, so zero, negative, NaN and infinite masses become 0.001.
    // Writing !(mass > 0) catches NaN, for which a plain mass <= 0 would be false.
    if (!(mass > 0.0f) || !std::isfinite(mass)) mass = 1e-3f;
    btVector3 inertia(0, 0, 0);  // no solid shape: it does not turn
    if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    const FreezeAxes& fp = rb.freezePosition();
    const FreezeAxes& fr = rb.freezeRotation();
    const btVector3 linear(fp.x ? 0 : 1, fp.y ? 0 : 1, fp.z ? 0 : 1);
    const btVector3 angular(fr.x ? 0 : 1, fr.y ? 0 : 1, fr.z ? 0 : 1);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
    // Without this flag Bullet would give the body the world's gravity when it is added or when
    // the world's gravity is set.
    body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
    // wasBuilt separates a body that was really carried from a first build, which keeps the
    // velocity AddBody copied from the Rigidbody. In the other branch frozen axes lose the speed
    // they have: (3, 4, 0) with y frozen becomes (3, 0, 0).
    if (wasMovedByCode && wasBuilt) {
        // A body let go by code starts at rest, not with the speed it was carried at.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
    }
    // Continuous detection once a step's motion exceeds half the body's thinnest extent; Bullet does it
    // for a single shape, ClampCompoundMotion for a compound.
    if (!b.solids.empty()) {
        btScalar thinnest = BT_LARGE_FLOAT;
        for (const ColliderRecord* r : b.solids) thinnest = std::min(thinnest, ThinnestHalfExtent(*r->shape));
        // The floor keeps the threshold above 0, which Bullet takes as continuous detection
        // switched off. A thinnest value of 0.2 gives a threshold of 0.1 and a swept sphere of
        // radius 0.16.
        thinnest = std::max(btScalar(1e-3), thinnest);
        body.setCcdMotionThreshold(thinnest * 0.5f);
        body.setCcdSweptSphereRadius(thinnest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

// Only bounds are compared, so a body that is merely close may wake too. candidates_ is shared
// scratch that this overwrites and empties, so it must not be called while going through an
// earlier result.
void WorldImpl::WakeBodiesNear(const btVector3& min, const btVector3& max) {
    CollectCandidates(min, max, Among::Solids);  // bodies are in Bullet's trees
    for (const btCollisionObject* o : candidates_)
        if (o->getUserIndex() == kBodyTag) const_cast<btCollisionObject*>(o)->activate(true);
    candidates_.clear();
}

void WorldImpl::CollectCandidates(const btVector3& min, const btVector3& max, Among among) {
    struct Collector : btDbvt::ICollide {
        std::vector<const btCollisionObject*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            // Leaves of Bullet's broadphase hold proxies, which lead on to the object;
            // TriggerSet's leaves hold the object itself and need their own collector.
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
    };
    Collector collector;
    collector.out = &candidates_;
    candidates_.clear();
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    // Bullet's broadphase keeps two trees, one for proxies that moved lately and one for settled
    // ones, and a body passes between them, so both are searched.
    if (among != Among::Triggers)
        for (btDbvt& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack_, collector);
    if (among != Among::Solids) triggers_.Collect(min, max, candidates_);
}

}  // namespace engine::detail
