// One physics step: code moves in, simulate, dynamic bodies out, then trigger pairs and their callbacks.
#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Poses.h"
#include "engine/physics/detail/ShapeQueries.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

void WorldImpl::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only updates awake bodies; set every body's and wake it, so sleepers feel the change too.
    for (auto& b : bodies_) {
        if (b->movedByCode || !b->rigidbody->useGravity()) continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

void WorldImpl::Step(float dt) {
    ++stepCount_;
    statics_->Flush();
    SyncMovedByCode();
    triggers_.Flush();  // after the moves: new triggers are usually placed just after being made
    // Bullet's list of the bodies it integrates holds just the dynamic ones in its world: the standing
    // kinematic bodies (a thousand in a long scene) are never visited here.
    const btAlignedObjectArray<btRigidBody*>& dynamic = world_->getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(dynamic[i]->getUserPointer());
        if (b.solids.size() > 1) b.stepStart = b.body->getWorldTransform();
    }
    world_->stepSimulation(dt, 0, dt);  // no substeps: exactly one step of dt
    SleepStillMovedByCode();
    WriteBackDynamic();
    FindTriggerPairs();
    DispatchTriggerEvents();
    CheckBudgets();
}

// 1. Placements changed by code go to Bullet.
void WorldImpl::SyncMovedByCode() {
    for (BodyRecord* b : moves_) {
        if (b->hasMovePosition) b->transform->SetPosition(b->movePosition);
        if (b->hasMoveRotation) b->transform->SetRotation(b->moveRotation);
        b->hasMovePosition = b->hasMoveRotation = b->moveQueued = false;
    }
    moves_.clear();
    // Only bodies in Bullet's world have a placement there to keep up (its object list holds nothing but
    // them); the others, moved by code with triggers only, leave those to follow on their own.
    const btCollisionObjectArray& inWorld = world_->getCollisionObjectArray();
    for (int i = 0; i < inWorld.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(inWorld[i]->getUserPointer());
        const uint32_t version = b.transform->version();
        if (version == b.syncedVersion) continue;
        b.syncedVersion = version;
        btRigidBody& body = *b.body;
        const btTransform pose = BodyPose(b.transform) * b.offset;
        // A body moved by code keeps its previous placement as the interpolation start: Bullet derives its
        // velocity from the difference, which is what pushes dynamic bodies away.
        body.setWorldTransform(pose);
        if (b.movedByCode) {
            WakeMovedByCode(b);
        } else {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        world_->updateSingleAabb(&body);
    }

    // Colliders whose transform moved; handling one may queue others (a refresh re-reads transforms).
    syncing_.swap(queued_);
    for (const uint32_t w : syncing_) watched_[w].queued = false;
    for (size_t k = 0; k < syncing_.size(); ++k) {
        Watched& w = watched_[syncing_[k]];
        // By index: a refresh may move records between bodies, never out of this list.
        for (size_t i = 0; i < w.colliders.size(); ++i) SyncCollider(*w.colliders[i]);
    }
    syncing_.clear();
}

void WorldImpl::SyncCollider(ColliderRecord& r) {
    {
        const uint32_t version = r.transform->version();
        if (version == r.syncedVersion) return;
        r.syncedVersion = version;
        if (r.collider->gameObject()->parent() != r.parent || FindBody(r) != r.body ||
            glm::abs(r.transform->lossyScale()) != r.shapeScale) {
            Refresh(r);  // re-parented or re-scaled
            return;
        }
        const btTransform pose = ColliderPose(r.transform, r.collider->center());
        if (r.standalone) {
            r.object.setWorldTransform(pose);
            if (r.trigger)
                triggers_.Move(r.triggerEntry);
            else if (!statics_->Waiting(&r.object))
                world_->updateSingleAabb(&r.object);
            if (!r.trigger) {
                btVector3 mn, mx, pmn, pmx;
                r.shape->getAabb(pose, mn, mx);
                r.shape->getAabb(r.pose, pmn, pmx);
                mn.setMin(pmn);
                mx.setMax(pmx);
                WakeBodiesNear(mn, mx);  // a static collider moved: whatever rested on or near it wakes
            }
        } else if (r.body) {
            BodyRecord& b = *r.body;
            const btTransform local = LocalToBody(b, r);
            if (!NearTransform(local, r.localToBody)) {  // moved on its body by code
                r.localToBody = local;
                if (b.solids.size() == 1) {
                    b.offset = local;
                    b.body->setWorldTransform(BodyPose(b.transform) * b.offset);
                    if (!b.movedByCode) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
                } else {
                    b.compound.updateChildTransform(r.childIndex, local, true);
                }
                world_->updateSingleAabb(b.body.get());
                if (b.movedByCode)
                    WakeMovedByCode(b);
                else
                    b.body->activate(true);
            }
        }
        SetPose(r, pose);
    }
}

void WorldImpl::WakeMovedByCode(BodyRecord& b) {
    b.lastMoveStep = stepCount_;
    b.body->activate(true);
    if (b.awakeSlot != SIZE_MAX) return;
    b.awakeSlot = awakeMovedByCode_.size();
    awakeMovedByCode_.push_back(&b);
}

void WorldImpl::ForgetAwake(BodyRecord& b) {
    const size_t i = b.awakeSlot;
    if (i == SIZE_MAX) return;
    b.awakeSlot = SIZE_MAX;
    if (i + 1 != awakeMovedByCode_.size()) {
        awakeMovedByCode_[i] = awakeMovedByCode_.back();
        awakeMovedByCode_[i]->awakeSlot = i;
    }
    awakeMovedByCode_.pop_back();
}

// 2b. A body moved by code that stood still through this step has just had its speed worked out as zero
// by Bullet: it can sleep until code moves it again, and dynamic bodies meet it as it stands.
void WorldImpl::SleepStillMovedByCode() {
    for (size_t i = 0; i < awakeMovedByCode_.size();) {
        BodyRecord& b = *awakeMovedByCode_[i];
        if (b.movedByCode && b.lastMoveStep == stepCount_) {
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

// 3. Dynamic bodies hand their placement back to their objects.
void WorldImpl::WriteBackDynamic() {
    const btAlignedObjectArray<btRigidBody*>& dynamic = world_->getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i) {
        BodyRecord& b = *static_cast<BodyRecord*>(dynamic[i]->getUserPointer());
        if (b.movedByCode || !b.body->isActive()) continue;
        if (b.solids.size() > 1) ClampCompoundMotion(b);
        const btTransform w = b.body->getWorldTransform() * b.offset.inverse();  // the object's placement
        b.transform->SetPositionAndRotation(ToGlm(w.getOrigin()), ToGlm(w.getRotation()));
        b.syncedVersion = b.transform->version();
        world_->updateSingleAabb(b.body.get());
        auto follow = [&](ColliderRecord* r) {
            const btTransform pose = w * r->localToBody;
            r->syncedVersion = r->transform->version();
            if (r->standalone) {  // a trigger of the body
                r->object.setWorldTransform(pose);
                triggers_.Move(r->triggerEntry);
            }
            if (!SameTransform(pose, r->pose)) {
                r->pose = pose;
                MarkMoved(*r);
            }
        };
        for (ColliderRecord* r : b.solids) follow(r);
        for (ColliderRecord* r : b.triggers) follow(r);
    }
}

namespace {

// The first solid hit by a sweep, skipping the body itself and colliders without a response.
struct FirstSolidHit : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    FirstSolidHit(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me) {
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitCollisionObject == self || !hit.m_hitCollisionObject->hasContactResponse()) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
};

}  // namespace

// Bullet's continuous detection skips compound shapes; do what it does for them: sweep a sphere inside
// each part along the step's motion and stop the body where the first one meets a solid.
void WorldImpl::ClampCompoundMotion(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const btTransform& end = body.getWorldTransform();
    const btScalar threshold = body.getCcdMotionThreshold();
    if (threshold <= 0 || (end.getOrigin() - b.stepStart.getOrigin()).length2() <= threshold * threshold) return;
    btScalar first = 1;
    for (const ColliderRecord* r : b.solids) {
        const btTransform from = b.stepStart * r->localToBody;
        const btTransform to = end * r->localToBody;
        btSphereShape probe(std::max(btScalar(1e-3), ThinnestHalfExtent(*r->shape) * btScalar(0.8)));
        FirstSolidHit hit(&body, from.getOrigin(), to.getOrigin());
        world_->convexSweepTest(&probe, btTransform(to.getRotation(), from.getOrigin()),
                                btTransform(to.getRotation(), to.getOrigin()), hit);
        if (hit.hasHit()) first = std::min(first, hit.m_closestHitFraction);
    }
    if (first >= 1) return;
    btTransform clamped(end.getRotation(), b.stepStart.getOrigin().lerp(end.getOrigin(), first));
    body.proceedToTransform(clamped);
}

// 4. This step's overlapping pairs. Only what changed since the last step (moved, placed, re-shaped)
// looks for partners; a pair whose two sides both stayed still is decided as before and carries over.
void WorldImpl::FindTriggerPairs() {
    found_.clear();
    // A pair met only along last step's motion is apart now; with both sides still it has ended.
    passedThrough_.swap(lastPassedThrough_);
    passedThrough_.clear();
    std::sort(lastPassedThrough_.begin(), lastPassedThrough_.end());
    for (const TriggerPair& p : pairs_) {
        const Collider* a = p.a.Get();
        const Collider* b = p.b.Get();
        if (a && b && a->record_ && b->record_ && !a->record_->moved && !b->record_->moved &&
            !std::binary_search(lastPassedThrough_.begin(), lastPassedThrough_.end(), p))
            found_.push_back(p);
    }
    for (size_t i = 0; i < moved_.size(); ++i) Query(*moved_[i]);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

    // The step's motion is used up: what moved now starts from here.
    for (ColliderRecord* r : moved_) {
        r->prevPose = r->pose;
        r->moved = false;
    }
    moved_.clear();
}

void WorldImpl::Query(ColliderRecord& q) {
    btVector3 mn, mx;
    q.shape->getAabb(q.pose, mn, mx);
    if (q.moved) {
        btVector3 pmn, pmx;
        q.shape->getAabb(q.prevPose, pmn, pmx);
        mn.setMin(pmn);
        mx.setMax(pmx);
    }
    // A solid pairs only with triggers, which all live in the trigger tree.
    CollectCandidates(mn, mx, q.trigger ? Among::All : Among::Triggers);
    for (const btCollisionObject* o : candidates_) {
        if (o->getUserIndex() == kColliderTag) {
            TestPair(q, *static_cast<ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyTag) {
            for (ColliderRecord* s : static_cast<BodyRecord*>(o->getUserPointer())->solids) TestPair(q, *s);
        }
    }
}

void WorldImpl::TestPair(ColliderRecord& q, ColliderRecord& o) {
    if (&q == &o) return;
    if (!q.trigger && !o.trigger) return;  // solids collide; they do not report
    if (!q.body && !o.body) return;        // two static colliders never report
    if (q.body && q.body == o.body) return;  // parts of one body
    const TriggerPair pair = TriggerPair::Of(q.ref, o.ref);
    bool touching = ShapesOverlap(q.shape.get(), q.pose, o.shape.get(), o.pose);
    // Apart now, but they may have passed through each other during the step. A pair that already
    // overlapped at the step's start is decided by its end placement alone.
    if (!touching && (q.moved || o.moved) && !std::binary_search(pairs_.begin(), pairs_.end(), pair) &&
        ShapesMeetAlong(q.shape.get(), q.prevPose, q.pose, o.shape.get(), o.prevPose, o.pose)) {
        touching = true;
        passedThrough_.push_back(pair);
    }
    if (touching) found_.push_back(pair);
}

// Exits first, then enters, then a stay for every pair of this step. A callback may end pairs (by
// deactivating, disabling or destroying); their exits go out at once and their later events are dropped.
void WorldImpl::DispatchTriggerEvents() {
    exits_.clear();
    enters_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i] < found_[j])) {
            exits_.push_back(pairs_[i++]);
        } else if (i == pairs_.size() || found_[j] < pairs_[i]) {
            enters_.push_back(found_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(found_);
    stays_.assign(pairs_.begin(), pairs_.end());
    for (const TriggerPair& p : exits_) Send(Event::Exit, p);
    for (const TriggerPair& p : enters_)
        if (Current(p)) Send(Event::Enter, p);
    for (const TriggerPair& p : stays_)
        if (Current(p)) Send(Event::Stay, p);
}

bool WorldImpl::Current(const TriggerPair& p) const { return std::binary_search(pairs_.begin(), pairs_.end(), p); }

void WorldImpl::EndPairsOf(const Ref<Collider>& ref) {
    // The ended pairs go to the end of a shared list: an Exit callback may end other colliders' pairs,
    // which then take the places after these, and hand them back before this call goes on.
    const size_t first = ended_.size();
    for (const TriggerPair& p : pairs_)
        if (p.Involves(ref)) ended_.push_back(p);
    if (ended_.size() == first) return;
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const TriggerPair& p) { return p.Involves(ref); }),
                 pairs_.end());
    const size_t last = ended_.size();
    for (size_t i = first; i < last; ++i) {
        const TriggerPair p = ended_[i];  // by value: a nested call may grow the list
        Send(Event::Exit, p);
    }
    ended_.resize(first);
}

void WorldImpl::Send(Event e, const TriggerPair& p) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) return;
    if (b->instanceId() < a->instanceId()) std::swap(a, b);  // the older collider hears first
    Notify(a, e, b);
    if (e != Event::Exit && !Current(p)) return;
    Notify(b, e, a);
}

void WorldImpl::Notify(Collider* self, Event e, Collider* other) {
    GameObject* o = self->gameObject();
    NotifyObject(o, e, other);
    // The attached body's object hears about its colliders too.
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != o) NotifyObject(rb->gameObject(), e, other);
}

void WorldImpl::NotifyObject(GameObject* o, Event e, Collider* other) {
    static constexpr const char* kHook[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    const char* hook = kHook[static_cast<int>(e)];
    // By index, re-reading the list: a callback may add components or deactivate the object.
    for (size_t i = 0; i < o->components().size() && o->activeInHierarchy(); ++i) {
        Component* c = o->components()[i].get();
        switch (e) {
            case Event::Enter: engine_.Guard(c, hook, [c, other] { c->OnTriggerEnter(other); }); break;
            case Event::Stay: engine_.Guard(c, hook, [c, other] { c->OnTriggerStay(other); }); break;
            case Event::Exit: engine_.Guard(c, hook, [c, other] { c->OnTriggerExit(other); }); break;
        }
    }
}

}  // namespace engine::detail
