#pragma once
// The browser's vibration (navigator.vibrate) behind the engine's vibration service. A browser without
// it, or one that refuses it (no touch on the page yet, a desktop), takes the call and does nothing.
// Browser builds only.
#include "engine/device/Vibration.h"

namespace engine {

class WebVibration final : public VibrationBackend {
public:
    void Vibrate(std::span<const int> pattern) override;
};

}  // namespace engine
