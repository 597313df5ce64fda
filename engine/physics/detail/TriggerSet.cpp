/*
 * Keeps each object in one of two places, and its Entry tells which: waitingSlot is its index in
 * the waiting list, leaf its node in the tree. Add puts it in the list, Flush moves the whole list
 * into the tree, and Remove takes it out of whichever holds it. Collect looks only in the tree, so
 * an object added since the last Flush is not found. Both places are reached through the entry's
 * address, so an entry must not move in memory while it is waiting.
 */
#include "engine/physics/detail/TriggerSet.h"

#include <utility>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine::detail {
namespace {

// Room around a moving trigger's bounds before its leaf is re-inserted (as Bullet's broadphase keeps).
constexpr btScalar kMargin = btScalar(0.05);

btDbvtVolume BoundsOf(const btCollisionObject* object) {
    btVector3 mn, mx;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), mn, mx);
    return btDbvtVolume::FromMM(mn, mx);
}

}  // namespace

TriggerSet::TriggerSet(const PhysicsBudget& budget) : waitingBudget_(budget.waitingTriggers) {
    ReserveBudget(waiting_, waitingBudget_);
}

void TriggerSet::Add(Entry& entry, const btCollisionObject* object) {
    entry.object = object;
    entry.leaf = nullptr;
    entry.waitingSlot = waiting_.size();
    waiting_.push_back(&entry);
    CheckBudget(waiting_, waitingBudget_);
}

void TriggerSet::Move(Entry& entry) {
    if (!entry.leaf) return;  // still waiting: it goes in where it stands at the Flush
    btDbvtVolume bounds = BoundsOf(entry.object);
    tree_.update(entry.leaf, bounds, kMargin);
}

void TriggerSet::Remove(Entry& entry) {
    if (entry.leaf) {
        tree_.remove(entry.leaf);
        entry.leaf = nullptr;
    } else if (entry.waitingSlot != SIZE_MAX) {
        const size_t i = entry.waitingSlot;
        // The last waiting entry fills the gap and learns its new slot: with four waiting,
        // removing slot 1 moves slot 3 there. An entry that is itself last is copied onto itself,
        // then popped.
        waiting_[i] = waiting_.back();
        waiting_[i]->waitingSlot = i;
        waiting_.pop_back();
    }
    entry.waitingSlot = SIZE_MAX;
    entry.object = nullptr;
}

void TriggerSet::Flush() {
    if (waiting_.empty()) return;
    for (size_t i = waiting_.size() - 1; i > 0; --i) {  // Fisher-Yates with a private generator
        // These shifts would keep a zero state at zero for good, so shuffleState_ has to start
        // nonzero.
        shuffleState_ ^= shuffleState_ << 13;
        shuffleState_ ^= shuffleState_ >> 17;
        shuffleState_ ^= shuffleState_ << 5;
        std::swap(waiting_[i], waiting_[shuffleState_ % (i + 1)]);
    }
    for (Entry* e : waiting_) {
        e->waitingSlot = SIZE_MAX;
        e->leaf = tree_.insert(BoundsOf(e->object), const_cast<btCollisionObject*>(e->object));
    }
    waiting_.clear();
}

void TriggerSet::Collect(const btVector3& min, const btVector3& max, std::vector<const btCollisionObject*>& out) {
    struct Collector : btDbvt::ICollide {
        std::vector<const btCollisionObject*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<const btCollisionObject*>(leaf->data)); }
    };
    Collector collector;
    collector.out = &out;
    tree_.collideTVNoStackAlloc(tree_.m_root, btDbvtVolume::FromMM(min, max), stack_, collector);
}

}  // namespace engine::detail
