#pragma once
// Static solid colliders in Bullet's broadphase, and nowhere else: not in the collision world's object
// list, so Bullet's per-step passes (AABB updates, islands, activation) never visit them, and a step costs
// what the moving bodies cost however long the track grows.
//
// They live in the broadphase's fixed tree. Colliders added between steps wait in a batch that goes in at
// the next Flush, in shuffled order: the greedy insertion of Bullet's tree turns a run of neighbours
// (tiles laid along the track) into a list as deep as the run, while shuffled it stays about log N deep,
// so placing N colliders costs O(N log N). Small batches go in as they come and the tree is rebuilt from
// the top once they add up to an eighth of it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

class StaticSet {
public:
    StaticSet(btDbvtBroadphase& broadphase, btDispatcher& dispatcher);

    // The object (its shape and world transform set) joins at the next Flush.
    void Add(btCollisionObject* object, int group, int mask);
    // Leaves the broadphase (or the waiting batch) at once, with its pairs.
    void Remove(btCollisionObject* object);
    // Waiting objects join the fixed tree and pair with the moving proxies they overlap.
    void Flush();
    // A proxy whose shape or filter changed in place: its pairs are dropped and found again among the
    // proxies of both trees it overlaps, under the filters as they are now.
    void PairAgain(btBroadphaseProxy* proxy);
    bool Waiting(const btCollisionObject* object) const { return object->getBroadphaseHandle() == nullptr; }

private:
    struct Entry {
        btCollisionObject* object;
        int group, mask;
    };
    btDbvtBroadphase& broadphase_;
    btDispatcher& dispatcher_;
    std::vector<Entry> waiting_;
    std::vector<btDbvtProxy*> added_;
    size_t insertedSinceRebuild_ = 0;  // by small batches, in the order they came
    uint32_t shuffleState_ = 0x9e3779b9u;
    btNodeStack stack_;
};

}  // namespace engine::detail
