#pragma once
// Keeps the objects' transforms and their placements in the Bullet world in step. Before a step what code
// moved goes in: MovePosition and MoveRotation targets, bodies whose transform changed, and the colliders
// on transforms that moved (every transform a collider stands on is watched, so a step visits only the
// colliders that moved, by code or with an ancestor). After the step, dynamic bodies hand their placement
// back to their objects, and their colliders follow.
#include <cstdint>
#include <vector>

#include "engine/base/List.h"
#include "engine/core/Budget.h"
#include "engine/core/Transform.h"

namespace engine::detail {

class BulletWorld;
class Placement;
struct BodyRecord;
struct ColliderRecord;

class TransformSync final : public TransformWatcher {
public:
    TransformSync(BulletWorld& bullet, Placement& placement, const PhysicsBudget& budget);
    ~TransformSync();  // stops watching
    TransformSync(const TransformSync&) = delete;
    TransformSync& operator=(const TransformSync&) = delete;

    void Watch(ColliderRecord& r);
    void Unwatch(ColliderRecord& r);
    void OnTransformMoved(Transform& transform, uint32_t cookie) override;

    // MovePosition or MoveRotation was called: the next step applies it.
    void QueueMove(BodyRecord& b);
    // The body leaves the world: its queued move is dropped.
    void ForgetMove(BodyRecord& b);

    // Before the step: queued moves, then bodies, then colliders, each as its transform is now.
    void SyncMovedByCode();
    // After the step: dynamic bodies' placements to their transforms, their colliders' poses with them.
    void WriteBackDynamic();

    void CheckBudgets(const PhysicsBudget& budget) const;

private:
    void ApplyQueuedMoves();
    void SyncBodies();
    void SyncMovedColliders();
    void SyncCollider(ColliderRecord& r);

    BulletWorld& bullet_;
    Placement& placement_;
    std::vector<BodyRecord*> moves_;  // bodies with a MovePosition or MoveRotation for the next step

    // Transforms with colliders, each watched once with its index here as the cookie; the ones that moved
    // since the last step are listed in queued_ (each once).
    struct Watched {
        Transform* transform = nullptr;
        List<ColliderRecord*> colliders;
        bool queued = false;
    };
    std::vector<Watched> watched_;
    std::vector<uint32_t> freeWatched_;
    std::vector<uint32_t> queued_;
    std::vector<uint32_t> syncing_;
};

}  // namespace engine::detail
