#pragma once
// TweenHandle: a small value naming one tween (slot index and generation). It reads as dead once the tween
// has finished or been killed, even if its slot was reused since. Copy it freely; holding it keeps nothing alive.
//
// The setters return the handle, so a tween is set up in one chain:
//     Tween::Move(transform, end, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([] {...});
// Setting up a dead tween logs a warning and changes nothing.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
namespace detail {
struct TweenRecord;
}

class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween runs (also during its delay and before its first frame).
    bool isActive() const;
    // Stops the tween. complete = false: it stays where it is and its completion action never runs.
    // complete = true: it jumps to its final value and the completion action runs. Harmless on a dead tween.
    void Kill(bool complete = false) const;

    TweenHandle SetEase(Ease ease) const;
    // count: passes to run (0 reads as 1), -1 for forever.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs once after the last pass (never for endless loops, except through Kill(true)). Replaces any earlier one.
    TweenHandle OnComplete(std::function<void()> action) const;
    // Time before the tween starts moving. The start value is still the one taken when the tween was made.
    TweenHandle SetDelay(float seconds) const;

    // Never referred to a tween (as opposed to one that has ended).
    bool isNull() const { return generation_ == 0; }
    void Reset() { index_ = generation_ = 0; }
    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenManager;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    // The live record, or nullptr (logging a warning naming `what` when the handle has gone stale).
    detail::TweenRecord* ResolveForSetup(const char* what) const;

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
