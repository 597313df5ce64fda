/*
 * Writes proxies straight into the broadphase's fixed tree instead of having Bullet create them.
 * Add queues an object, Flush turns the queue into leaves and list links and then pairs them with
 * the moving tree, and Remove undoes either stage. An object's broadphase handle tells the stages
 * apart: null while queued, set once it has a proxy. Until Flush runs, a new collider has no
 * pairs.
 */
#include "engine/physics/detail/StaticSet.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine::detail {
namespace {

constexpr size_t kSmallBatch = 64;

// Tells the pair cache about each moving proxy a new static one overlaps.
struct PairWithNew : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        // PairAgain also searches the tree that holds the proxy itself, so its own leaf turns up.
        if (other == proxy) return;
        btDbvtProxy* a = proxy;
        btDbvtProxy* b = other;
        if (a > b) std::swap(a, b);  // the order Bullet's own tree collider uses
        broadphase->m_paircache->addOverlappingPair(a, b);
        ++broadphase->m_newpairs;
    }
};

}  // namespace

StaticSet::StaticSet(btDbvtBroadphase& broadphase, btDispatcher& dispatcher)
    : broadphase_(broadphase), dispatcher_(dispatcher) {
    // The fixed tree is kept in shape here; Bullet's per-step share of re-insertions (1% of the tree
    // while anything moved into it lately) would make a step's cost grow with the track.
    broadphase_.m_fupdates = 0;
}

void StaticSet::Add(btCollisionObject* object, int group, int mask) {
    object->setBroadphaseHandle(nullptr);
    waiting_.push_back({object, group, mask});
}

void StaticSet::Remove(btCollisionObject* object) {
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
        broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
        broadphase_.destroyProxy(proxy, &dispatcher_);
        object->setBroadphaseHandle(nullptr);
        return;
    }
    // Without a handle it can only be waiting; the last entry fills the gap, as Flush shuffles the
    // order anyway.
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [object](const Entry& e) { return e.object == object; });
    if (it != waiting_.end()) {
        *it = waiting_.back();
        waiting_.pop_back();
    }
}

void StaticSet::Flush() {
    if (waiting_.empty()) return;
    const size_t count = waiting_.size();
    for (size_t i = count - 1; i > 0; --i) {  // Fisher-Yates with a private generator (the game's stays untouched)
        shuffleState_ ^= shuffleState_ << 13;
        shuffleState_ ^= shuffleState_ >> 17;
        shuffleState_ ^= shuffleState_ << 5;
        std::swap(waiting_[i], waiting_[shuffleState_ % (i + 1)]);
    }
    btDbvt& fixed = broadphase_.m_sets[btDbvtBroadphase::FIXED_SET];
    btDbvtProxy*& fixedList = broadphase_.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    added_.clear();
    for (const Entry& e : waiting_) {
        btVector3 mn, mx;
        e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), mn, mx);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(mn, mx, e.object, e.group, e.mask);
        // Marks the proxy as living in the fixed tree; Bullet reads the stage to pick the tree it
        // removes the leaf from.
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        proxy->m_uniqueId = ++broadphase_.m_gid;
        proxy->leaf = fixed.insert(btDbvtVolume::FromMM(mn, mx), proxy);
        proxy->links[0] = nullptr;  // at the head of the fixed stage's list, as Bullet keeps it
        proxy->links[1] = fixedList;
        if (fixedList) fixedList->links[0] = proxy;
        fixedList = proxy;
        e.object->setBroadphaseHandle(proxy);
        added_.push_back(proxy);
    }
    waiting_.clear();
    if (count < kSmallBatch) {
        insertedSinceRebuild_ += count;
        // With 800 leaves the limit is 256, not 100; with 4,000 it is 500. The rebuild keeps the
        // leaf nodes, so the proxies' leaf pointers still hold for the pairing below.
        if (insertedSinceRebuild_ > std::max<size_t>(256, static_cast<size_t>(fixed.m_leaves) / 8)) {
            fixed.optimizeTopDown();
            insertedSinceRebuild_ = 0;
        }
    }
    PairWithNew pairs;
    pairs.broadphase = &broadphase_;
    btDbvt& moving = broadphase_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    // The new proxies have no pairs until this search. Only the moving tree is asked, so two
    // static newcomers are not paired.
    for (btDbvtProxy* proxy : added_) {
        pairs.proxy = proxy;
        moving.collideTVNoStackAlloc(moving.m_root, proxy->leaf->volume, stack_, pairs);
    }
    broadphase_.m_needcleanup = true;
}

// The filter is asked only when a pair is added, so the old pairs have to go first. The search
// uses the leaf's bounds as stored: after a shape change they must already be up to date.
void StaticSet::PairAgain(btBroadphaseProxy* proxy) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    broadphase_.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(p, &dispatcher_);
    PairWithNew pairs;
    pairs.broadphase = &broadphase_;
    pairs.proxy = p;
    for (btDbvt& set : broadphase_.m_sets) set.collideTVNoStackAlloc(set.m_root, p->leaf->volume, stack_, pairs);
    broadphase_.m_needcleanup = true;
}

}  // namespace engine::detail
