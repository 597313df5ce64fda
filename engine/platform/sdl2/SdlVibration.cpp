/*
 * Holds at most one open haptic device from construction to destruction and plays fixed-strength
 * rumbles on it, calling SDL through the table that sdl::Load returns. A null haptic_ is what
 * turns Vibrate into a no-op, whichever step of the constructor gave up. The Emscripten build gets
 * empty bodies, as its table has no haptic functions.
 */
#include "engine/platform/sdl2/SdlVibration.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sdl2/library/SdlLibrary.h"

namespace engine {

namespace {
constexpr float kStrength = 0.6f;  // of the motor's full force: a nudge, not a shake
}  // namespace

#ifdef __EMSCRIPTEN__
SdlVibration::SdlVibration() = default;
SdlVibration::~SdlVibration() = default;
void SdlVibration::Vibrate(std::span<const int> /*pattern*/) {}
#else
SdlVibration::SdlVibration() {
    std::string why;
    const sdl::Api* sdl = sdl::Load(&why);
    if (!sdl) {
        Log::Info("No vibration: " + why);
        return;
    }
    if (sdl->InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("No vibration: SDL's haptic devices are not available (") + sdl->GetError() + ")");
        return;
    }
    subsystem_ = true;
    for (int i = 0; i < sdl->NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* device = sdl->HapticOpen(i);
        if (!device) continue;
        if (sdl->HapticRumbleSupported(device) == SDL_TRUE && sdl->HapticRumbleInit(device) == 0)
            haptic_ = device;
        else
            sdl->HapticClose(device);
    }
    if (!haptic_) Log::Info("No vibration device: the game's vibrations do nothing");
}

SdlVibration::~SdlVibration() {
    // subsystem_ is true only if the constructor got SDL's table and started the haptic subsystem.
    // The device is closed before its subsystem quits.
    const sdl::Api* sdl = subsystem_ ? sdl::Load() : nullptr;
    if (!sdl) return;
    if (haptic_) sdl->HapticClose(haptic_);
    sdl->QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibration::Vibrate(std::span<const int> pattern) {
    if (!haptic_ || pattern.empty()) return;
    int on = 0;
    // Even indexes are "on" times, odd ones pauses: {0, 50, 30} skips the 0, steps over 50 and
    // rumbles for 30 ms.
    for (size_t i = 0; i < pattern.size() && on <= 0; i += 2) on = pattern[i];
    if (on > 0) sdl::Load()->HapticRumblePlay(haptic_, kStrength, static_cast<Uint32>(on));
}
#endif

}  // namespace engine
