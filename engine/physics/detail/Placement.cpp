// Contents: making and unmaking; the records; colliders placed and unplaced; bodies added, removed and
// rebuilt; the step's motion and the awake bodies moved by code.
#include "engine/physics/detail/Placement.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/FrameArena.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Poses.h"

namespace engine::detail {
namespace {

template <class List, class T>
void SwapRemove(List& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

Placement::Placement(PhysicsWorld& owner, BulletWorld& bullet, const uint64_t& stepsBegun,
                     const PhysicsBudget& budget)
    : owner_(owner), bullet_(bullet), stepsBegun_(stepsBegun) {
    ReserveBudget(colliders_, budget.colliders);
    ReserveBudget(bodies_, budget.bodies);  // loose pieces a scene bursts stay until the scene goes
    ReserveBudget(moved_, budget.movedColliders);
}

Placement::~Placement() {
    for (auto& r : colliders_) {
        r->collider->world_ = nullptr;
        r->collider->record_ = nullptr;
        if (r->fixed) bullet_.statics().Remove(&r->object);
    }
    for (auto& b : bodies_) {
        b->rigidbody->world_ = nullptr;
        b->rigidbody->record_ = nullptr;
        if (b->inWorld) bullet_.dynamics().removeRigidBody(b->body.get());
    }
}

void Placement::CheckBudgets(const PhysicsBudget& budget) const {
    CheckBudget(colliders_, budget.colliders);
    CheckBudget(bodies_, budget.bodies);
    CheckBudget(moved_, budget.movedColliders);
}

// ---- Records ---------------------------------------------------------------------------------------------

ColliderRecord& Placement::MakeRecord(Collider* c) {
    ENGINE_ASSERT(c->record_ == nullptr, "collider added to a physics world twice");
    auto rec = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *rec;
    r.collider = c;
    r.ref = c;
    r.transform = c->transform();
    r.syncedVersion = r.transform->version();
    BuildShape(r);
    r.pose = ColliderPose(r.transform, c->center());
    r.prevPose = r.pose;
    r.firstStep = stepsBegun_ + 1;
    r.index = colliders_.size();
    colliders_.push_back(std::move(rec));
    c->record_ = &r;
    c->world_ = &owner_;
    return r;
}

void Placement::FreeRecord(ColliderRecord& r) {
    if (r.moved) moved_.erase(std::find(moved_.begin(), moved_.end(), &r));
    r.collider->record_ = nullptr;
    r.collider->world_ = nullptr;
    const size_t i = r.index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();  // frees the record
}

// ---- Colliders -------------------------------------------------------------------------------------------

BodyRecord* Placement::FindBody(const ColliderRecord& r) const {
    for (const GameObject* o = r.collider->gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->record_ && rb->world_ == &owner_) return rb->record_;
    return nullptr;
}

void Placement::Place(ColliderRecord& r, bool rebuildBody, bool findBody) {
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
            bullet_.triggers().Add(r.triggerEntry, &o);
        } else {
            bullet_.statics().Add(&o, kGroupStatic, kGroupDynamic);
            r.fixed = true;
        }
        r.standalone = true;
        if (!r.trigger) {
            btVector3 mn, mx;
            r.shape->getAabb(r.pose, mn, mx);
            bullet_.WakeBodiesNear(mn, mx);
        }
    }
}

void Placement::Unplace(ColliderRecord& r, bool rebuildBody) {
    if (r.standalone) {
        if (!r.trigger) {
            btVector3 mn, mx;
            r.shape->getAabb(r.pose, mn, mx);
            bullet_.WakeBodiesNear(mn, mx);  // what rested on it falls
        }
        if (r.fixed)
            bullet_.statics().Remove(&r.object);
        else
            bullet_.triggers().Remove(r.triggerEntry);
        r.standalone = false;
        r.fixed = false;
    }
    if (BodyRecord* b = r.body) {
        r.body = nullptr;
        if (r.trigger) {
            SwapRemove(b->triggers, &r);
        } else {
            b->solids.erase(std::find(b->solids.begin(), b->solids.end(), &r));
            r.childIndex = -1;
            if (rebuildBody) RebuildBody(*b);
        }
    }
}

void Placement::Refresh(ColliderRecord& r) {
    Unplace(r);
    BuildShape(r);
    r.syncedVersion = r.transform->version();
    SetPose(r, ColliderPose(r.transform, r.collider->center()));
    Place(r);
}

void Placement::SetPose(ColliderRecord& r, const btTransform& pose) {
    if (r.firstStep >= stepsBegun_) {
        // Placed by code before its first step (made, then positioned): it starts there rather than
        // sweeping there from where it was made.
        r.pose = r.prevPose = pose;
        return;
    }
    if (SameTransform(pose, r.pose)) return;
    r.pose = pose;
    MarkMoved(r);
}

void Placement::MarkMoved(ColliderRecord& r) {
    if (r.moved) return;
    r.moved = true;
    moved_.push_back(&r);
}

// ---- Bodies ----------------------------------------------------------------------------------------------

void Placement::AddBody(Rigidbody* rb) {
    ENGINE_ASSERT(rb->record_ == nullptr, "rigid body added to a physics world twice");
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.rigidbody = rb;
    b.transform = rb->transform();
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
    rb->record_ = &b;
    rb->world_ = &owner_;

    // Colliders below that were static, or attached to an outer body, now belong to this one.
    FrameList<Collider*> below;
    rb->gameObject()->ForEachComponentInChildren<Collider>([&](Collider& c) { below.push_back(&c); });
    FrameList<BodyRecord*> outer;
    for (Collider* c : below) {
        ColliderRecord* r = c->record_;
        if (!r || c->world_ != &owner_ || r->body == &b || FindBody(*r) != &b) continue;
        if (r->body && !r->trigger) outer.push_back(r->body);
        Unplace(*r, false);
        Place(*r, false);
    }
    std::sort(outer.begin(), outer.end());
    outer.erase(std::unique(outer.begin(), outer.end()), outer.end());
    for (BodyRecord* o : outer) RebuildBody(*o);
    RebuildBody(b);
}

void Placement::RemoveBody(BodyRecord& b, bool quiet) {
    Rigidbody* rb = b.rigidbody;
    rb->velocity_ = ToGlm(b.body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    if (b.inWorld) {
        bullet_.dynamics().removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    rb->record_ = nullptr;
    rb->world_ = nullptr;
    ForgetAwake(b);

    // Its colliders go to an outer body, or become static.
    FrameList<ColliderRecord*> attached(b.solids.begin(), b.solids.end());
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderRecord* r : attached) Unplace(*r, false);
    FrameList<BodyRecord*> outer;
    for (ColliderRecord* r : attached) {
        Place(*r, false, !quiet);
        if (r->body && !r->trigger) outer.push_back(r->body);
    }

    const size_t i = b.index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees the record

    std::sort(outer.begin(), outer.end());
    outer.erase(std::unique(outer.begin(), outer.end()), outer.end());
    for (BodyRecord* o : outer) RebuildBody(*o);
}

void Placement::RebuildBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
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
    ConfigureBody(b, wasMovedByCode, wasBuilt);
    b.built = true;
    ForgetAwake(b);
    // Moved by code and without a solid, it meets nothing in Bullet: only its triggers (objects of their
    // own) take part, so Bullet's per-step passes need not visit it at all.
    if (b.movedByCode && b.solids.empty()) {
        if (b.inWorld) bullet_.dynamics().removeRigidBody(&body);
        b.inWorld = false;
        return;
    }

    const int group = b.movedByCode ? kGroupMovedByCode : kGroupDynamic;
    const int mask = b.movedByCode ? kGroupDynamic : kGroupDynamic | kGroupStatic | kGroupMovedByCode;
    if (b.inWorld) {
        // It stays in Bullet's world, broadphase proxy and all (a kinematic body let go allocates nothing): its
        // bounds and filter change in place, and its pairs are found again for the new shape and filter.
        btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        bullet_.dynamics().FollowMass(&body);
        bullet_.dynamics().updateSingleAabb(&body);
        bullet_.statics().PairAgain(proxy);
    } else {
        bullet_.dynamics().addRigidBody(&body, group, mask);
        b.inWorld = true;
    }
    // Bullet sets its own gravity on add; ours goes after.
    if (b.movedByCode) {
        // Asleep until code moves it (awakeMovedByCode_); it stands where it was built, at rest.
        body.forceActivationState(ISLAND_SLEEPING);
    } else {
        body.setGravity(b.rigidbody->useGravity() ? ToBt(bullet_.gravity()) : btVector3(0, 0, 0));
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

void Placement::SetBodiesGravity(const glm::vec3& g) {
    for (auto& b : bodies_) {
        if (b->movedByCode || !b->rigidbody->useGravity()) continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

// ---- Motion ----------------------------------------------------------------------------------------------

void Placement::EndMotion() {
    for (ColliderRecord* r : moved_) {
        r->prevPose = r->pose;
        r->moved = false;
    }
    moved_.clear();
}

void Placement::WakeMovedByCode(BodyRecord& b) {
    b.lastMoveStep = stepsBegun_;
    b.body->activate(true);
    if (b.awakeSlot != SIZE_MAX) return;
    b.awakeSlot = awakeMovedByCode_.size();
    awakeMovedByCode_.push_back(&b);
}

void Placement::ForgetAwake(BodyRecord& b) {
    const size_t i = b.awakeSlot;
    if (i == SIZE_MAX) return;
    b.awakeSlot = SIZE_MAX;
    if (i + 1 != awakeMovedByCode_.size()) {
        awakeMovedByCode_[i] = awakeMovedByCode_.back();
        awakeMovedByCode_[i]->awakeSlot = i;
    }
    awakeMovedByCode_.pop_back();
}

// A body moved by code that stood still through this step has just had its speed worked out as zero by
// Bullet: it can sleep until code moves it again, and dynamic bodies meet it as it stands.
void Placement::SleepStillMovedByCode() {
    for (size_t i = 0; i < awakeMovedByCode_.size();) {
        BodyRecord& b = *awakeMovedByCode_[i];
        if (b.movedByCode && b.lastMoveStep == stepsBegun_) {
            ++i;
            continue;
        }
        if (b.movedByCode) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->forceActivationState(ISLAND_SLEEPING);
        }
        ForgetAwake(b);  // the last entry takes slot i
    }
}

}  // namespace engine::detail
