/*
 * Runs an endless back-and-forth tween of the local position while enabled, and on disable stops
 * it and restores the start.
 */
#include "game/screens/LoopMove.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_DEFINE_TYPE(LoopMove)

void LoopMove::Describe(engine::Fields& f) {
    f.Field("offset", &LoopMove::offset);
    f.Field("seconds", &LoopMove::seconds);
}

void LoopMove::OnEnable() {
    if (seconds <= 0.0f) {
        engine::Log::Warning("LoopMove: seconds must be positive; not moving", this);
        return;
    }
    // Read at every enabling, so a position set while disabled becomes the new rest.
    rest_ = transform()->localPosition();
    move_ = engine::Tween::MoveLocal(transform(), rest_ + offset, seconds)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
}

void LoopMove::OnDisable() {
    // When seconds was refused no tween runs, and rest_ may be out of date.
    if (!move_.isActive()) return;
    move_.Kill(false);
    transform()->SetLocalPosition(rest_);
}
