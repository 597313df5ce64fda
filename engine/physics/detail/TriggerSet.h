#pragma once
// The trigger colliders' own bounding-volume tree, apart from Bullet's broadphase.
//
// Triggers pair with nothing inside Bullet; their overlaps are found by TriggerPairs. Kept in Bullet's
// broadphase, the hundreds of standing kinematic bodies filled its fixed tree, which Bullet reorders a little
// every step (by node address, not by place) until it is dozens of levels deep: every sweep and every
// moving body then paid for them. Here they cost only the trigger queries, and the tree changes only
// with its own inserts, moves and removals.
//
// New triggers wait until the next Flush, which inserts them where they then stand (usually placed just
// after being made), in shuffled order: Bullet's greedy insertion turns a run of neighbours (the pieces
// of a stack) into a chain as deep as the run, shuffled it stays about log N deep.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Budget.h"

namespace engine::detail {

class TriggerSet {
public:
    // A trigger's place in the set: waiting for the next Flush, or its leaf in the tree.
    struct Entry {
        const btCollisionObject* object = nullptr;
        btDbvtNode* leaf = nullptr;
        size_t waitingSlot = SIZE_MAX;
    };

    // budget: the room of the list waiting for the next Flush (the engine's MemoryBudget::physics).
    explicit TriggerSet(const PhysicsBudget& budget = {});
    TriggerSet(const TriggerSet&) = delete;
    TriggerSet& operator=(const TriggerSet&) = delete;

    // The entry's object (its shape and world transform set) joins at the next Flush.
    void Add(Entry& entry, const btCollisionObject* object);
    // The object moved: its leaf follows (re-inserted only once it leaves its slightly fattened bounds).
    void Move(Entry& entry);
    void Remove(Entry& entry);
    void Flush();
    // Adds to `out` every object in the tree whose bounds touch the box.
    void Collect(const btVector3& min, const btVector3& max, std::vector<const btCollisionObject*>& out);

    int size() const { return tree_.m_leaves; }
    int depth() const { return tree_.m_root ? btDbvt::maxdepth(tree_.m_root) : 0; }

private:
    btDbvt tree_;
    btNodeStack stack_;
    std::vector<Entry*> waiting_;
    Budget waitingBudget_;
    uint32_t shuffleState_ = 0x2545f491u;
};

}  // namespace engine::detail
