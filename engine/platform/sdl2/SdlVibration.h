#pragma once
// The desktop's vibration behind the engine's vibration service: rumble on the first of SDL's haptic
// devices (a game controller) that can rumble. Without one, it says so in one information line when it
// is made and every call does nothing. Made with a window; headless runs keep the null backend and never
// load SDL. In the browser it is never made (the page has navigator.vibrate).
#include "engine/device/Vibration.h"

struct _SDL_Haptic;

namespace engine {

class SdlVibration final : public VibrationBackend {
public:
    SdlVibration();
    ~SdlVibration() override;
    SdlVibration(const SdlVibration&) = delete;
    SdlVibration& operator=(const SdlVibration&) = delete;

    // Rumbles for the pattern's first "on" entry (SDL's rumble has no pauses).
    void Vibrate(std::span<const int> pattern) override;
    bool hasDevice() const { return haptic_ != nullptr; }

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace engine
