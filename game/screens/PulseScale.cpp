/*
 * Runs one endless scale tween between enable and disable, keeping its handle and the starting
 * scale so that disabling can undo it.
 */
#include "game/screens/PulseScale.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_DEFINE_TYPE(PulseScale)

void PulseScale::Describe(engine::Fields& f) {
    f.Field("peak", &PulseScale::peak).Range(0.1, 10);
    f.Field("seconds", &PulseScale::seconds).Range(0.01, 10);
}

void PulseScale::OnEnable() {
    if (seconds <= 0.0f) {
        engine::Log::Warning("PulseScale: seconds must be positive; not pulsing", this);
        return;
    }
    // Read before the tween starts, so it is the unpulsed scale.
    rest_ = transform()->localScale();
    pulse_ = engine::Tween::Scale(transform(), rest_ * peak, seconds)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

// Also covers an enable that refused to pulse, where rest_ was not taken and must not be applied.
void PulseScale::OnDisable() {
    // Tweens outlive deactivation: stop this one and leave the object at rest for its next showing.
    if (!pulse_.isActive()) return;
    pulse_.Kill(false);
    transform()->SetLocalScale(rest_);
}
