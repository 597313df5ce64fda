// Contents: finding this step's pairs; telling them (exits, enters, stays); pairs ended at once.
#include "engine/physics/detail/TriggerPairs.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/ShapeQueries.h"

namespace engine::detail {

TriggerPairs::TriggerPairs(Engine& engine, BulletWorld& bullet, const PhysicsBudget& budget)
    : engine_(engine), bullet_(bullet) {
    ReserveBudget(pairs_, budget.triggerPairs);
    ReserveBudget(found_, budget.foundPairs);
    ReserveBudget(passedThrough_, budget.passedThrough);
    ReserveBudget(lastPassedThrough_, budget.passedThrough);
    ReserveBudget(exits_, budget.pairEvents);
    ReserveBudget(enters_, budget.pairEvents);
    ReserveBudget(stays_, budget.stays);
    ReserveBudget(ended_, budget.pairEvents);
}

void TriggerPairs::CheckBudgets(const PhysicsBudget& budget) const {
    CheckBudget(pairs_, budget.triggerPairs);
    CheckBudget(found_, budget.foundPairs);
    CheckBudget(passedThrough_, budget.passedThrough);
    CheckBudget(lastPassedThrough_, budget.passedThrough);
    CheckBudget(exits_, budget.pairEvents);
    CheckBudget(enters_, budget.pairEvents);
    CheckBudget(stays_, budget.stays);
    CheckBudget(ended_, budget.pairEvents);
}

// ---- Finding ---------------------------------------------------------------------------------------------

void TriggerPairs::Find(const std::vector<ColliderRecord*>& moved) {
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
    for (ColliderRecord* r : moved) Query(*r);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
}

void TriggerPairs::Query(ColliderRecord& q) {
    btVector3 mn, mx;
    q.shape->getAabb(q.pose, mn, mx);
    if (q.moved) {
        btVector3 pmn, pmx;
        q.shape->getAabb(q.prevPose, pmn, pmx);
        mn.setMin(pmn);
        mx.setMax(pmx);
    }
    // A solid pairs only with triggers, which all live in the trigger tree.
    using Among = BulletWorld::Among;
    for (const btCollisionObject* o : bullet_.Collect(mn, mx, q.trigger ? Among::All : Among::Triggers)) {
        if (o->getUserIndex() == kColliderTag) {
            TestPair(q, *static_cast<ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyTag) {
            for (ColliderRecord* s : static_cast<BodyRecord*>(o->getUserPointer())->solids) TestPair(q, *s);
        }
    }
}

void TriggerPairs::TestPair(ColliderRecord& q, ColliderRecord& o) {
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

// ---- Telling ---------------------------------------------------------------------------------------------

void TriggerPairs::Dispatch() {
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

bool TriggerPairs::Current(const TriggerPair& p) const { return std::binary_search(pairs_.begin(), pairs_.end(), p); }

void TriggerPairs::Send(Event e, const TriggerPair& p) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) return;
    if (b->instanceId() < a->instanceId()) std::swap(a, b);  // the older collider hears first
    Notify(a, e, b);
    if (e != Event::Exit && !Current(p)) return;
    Notify(b, e, a);
}

void TriggerPairs::Notify(Collider* self, Event e, Collider* other) {
    GameObject* o = self->gameObject();
    NotifyObject(o, e, other);
    // The attached body's object hears about its colliders too.
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != o) NotifyObject(rb->gameObject(), e, other);
}

void TriggerPairs::NotifyObject(GameObject* o, Event e, Collider* other) {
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

// ---- Ended at once ---------------------------------------------------------------------------------------

void TriggerPairs::EndPairsOf(const Ref<Collider>& ref) {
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

void TriggerPairs::DropPairsOf(const Ref<Collider>& ref) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const TriggerPair& p) { return p.Involves(ref); }),
                 pairs_.end());
}

}  // namespace engine::detail
