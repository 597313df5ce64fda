/*
 * Looks a handle's index and generation up in the running engine's pool, then forwards the call or
 * edits the record found. No record pointer is kept between calls, so a handle that outlives its
 * tween or the engine simply reads as dead. The setters share ResolveForSetup and are const
 * because they change the record, not the handle.
 */
#include "engine/tween/TweenHandle.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenHandle::isActive() const {
    const TweenManager* tweens = TweenManager::Current();
    return tweens && tweens->IsActive(*this);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenManager* tweens = TweenManager::Current()) tweens->Kill(*this, complete);
}

detail::TweenRecord* TweenHandle::ResolveForSetup(const char* what) const {
    // A null handle comes from a make call that already logged why it made nothing.
    if (isNull()) return nullptr;
    TweenManager* tweens = TweenManager::Current();
    detail::TweenRecord* r = tweens ? tweens->Find(*this) : nullptr;
    if (!r) Log::Warning(std::string("TweenHandle::") + what + ": the tween has already ended; nothing changed");
    return r;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto* r = ResolveForSetup("SetEase")) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    auto* r = ResolveForSetup("SetLoops");
    if (!r) return *this;
    if (count < -1) {
        Log::Warning("TweenHandle::SetLoops: count " + std::to_string(count) + " is below -1; looping forever",
                     r->target.Get());
        count = -1;
    }
    if (count == 0) count = 1;
    // The pool finishes a zero-duration tween on its first step whatever its loop count, so
    // forever cannot be honored.
    if (count == -1 && r->duration <= 0.0f) {
        Log::Warning("TweenHandle::SetLoops: a tween of zero duration cannot loop forever; running it once",
                     r->target.Get());
        count = 1;
    }
    // An even count with Yoyo ends on the start value: with 2, the last pass runs backwards.
    r->loops = count;
    r->loopType = type;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) const {
    if (auto* r = ResolveForSetup("OnComplete")) r->onComplete = std::move(action);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    auto* r = ResolveForSetup("SetDelay");
    if (!r) return *this;
    // The negated comparison also catches NaN, and the upper bound catches infinity, which
    // subtracting frame times would never bring down to zero.
    if (!(seconds >= 0.0f) || seconds > 1e30f) {
        Log::Warning("TweenHandle::SetDelay: delay must be a finite number >= 0; using 0", r->target.Get());
        seconds = 0.0f;
    }
    r->delay = seconds;
    return *this;
}

}  // namespace engine
