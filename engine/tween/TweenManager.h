#pragma once
// TweenManager: the pool of live tweens, advanced once per frame (frame step 6). Every Engine makes one,
// a standard system (TweenManager::Of(engine)); game code makes tweens through Tween and holds TweenHandles.
//
// Records sit in a deque (stable addresses, so a setter or completion action may make new tweens while
// the pool is being walked) with a free list; a slot is reused after its tween ends, and nothing is
// allocated per frame once the pool has grown to the number of tweens alive at once.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/core/Budget.h"
#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

class Engine;
class GameObject;

class TweenManager final : public EngineSystem {
public:
    static constexpr int kRank = 6;  // frame step 6, after the routines

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The pool of a running engine; Current() is the running engine's, or null without one.
    static TweenManager& Of(Engine& engine);
    static TweenManager* Current();

    // Start of a frame: tweens made from here until this frame's Update first move in the next frame.
    void BeginFrame(double, uint64_t) override { ++frame_; }
    void AfterUpdate(float dt) override { Update(dt); }
    // Frame step 6: every tween not made this frame advances by dt; finished ones complete, in slot order.
    // A tween whose target (or owning component) has been destroyed ends without completing.
    void Update(float dt);
    // Kills every tween without completing (engine teardown, scene tests).
    void Clear();

    // Kills the tweens whose target or owner is `target`; returns how many. Tweens made by completion
    // actions during this call are left alone.
    int KillAll(const GameObject* target, bool complete = false);
    void Kill(TweenHandle handle, bool complete);
    bool IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }
    size_t activeCount() const { return activeCount_; }

    // For Tween: a fresh live record (defaults, born this frame) and its handle.
    detail::TweenRecord& Allocate(TweenHandle& handle);
    detail::TweenRecord* Find(TweenHandle handle);
    const detail::TweenRecord* Find(TweenHandle handle) const;

private:
    // Where the tween stands: its eased progress (0 = start value, 1 = end value) and whether it is done.
    float Progress(const detail::TweenRecord& r) const;
    float FinalProgress(const detail::TweenRecord& r) const;
    // Moves the target to `progress`. Runs a float tween's setter, which may kill or make tweens.
    void Apply(uint32_t index, GameObject* target, float progress);
    // Jumps to the final value, ends the tween and runs its completion action.
    void Complete(uint32_t index);
    // Ends the tween; the slot returns to the free list now, or once its running setter returns.
    void Release(uint32_t index);
    void Recycle(uint32_t index);
    GameObject* LiveTarget(const detail::TweenRecord& r) const;

    std::deque<detail::TweenRecord, PoolAllocator<detail::TweenRecord>> records_;  // past its peak, from the pool
    uint32_t used_ = 0;  // slots ever handed out: records past it were made ahead and never used
    std::vector<uint32_t> free_;
    TweenBudget budget_;  // how many records are made ahead: the engine's MemoryBudget::tweens
    uint32_t frame_ = 0;
    uint64_t lastId_ = 0;
    size_t activeCount_ = 0;
};

}  // namespace engine
