#pragma once
// Vibration: the device's vibration motor as a service. Game code asks for a pattern; a backend of the
// platform plays it (the browser's navigator.vibrate). Until a platform installs one, and wherever there
// is no motor, the null backend takes every call and does nothing, so callers never check.
#include <initializer_list>
#include <span>

namespace engine {

class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    // Plays `pattern`: milliseconds on, off, on, ... (at least one entry), replacing one still playing.
    virtual void Vibrate(std::span<const int> pattern) = 0;
};

class Vibration {
public:
    static constexpr int kMaxMilliseconds = 1000;  // one entry of a pattern; a longer one is cut to this

    // Plays a pattern through the installed backend. An empty pattern, or one whose every "on" is 0 ms,
    // is not passed on; negative entries count as 0.
    static void Play(std::initializer_list<int> pattern) { Play(std::span<const int>(pattern.begin(), pattern.size())); }
    static void Play(std::span<const int> pattern);

    // Installs the platform's backend (not owned; it must outlive its use); nullptr puts the null one back.
    static void SetBackend(VibrationBackend* backend);
    static VibrationBackend& Backend();
};

}  // namespace engine
