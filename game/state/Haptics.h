#pragma once
// Haptics: the game's moments felt in the hand. Game code calls Feel where the moment happens; with the
// "Vibrate" setting on, the device's vibration plays that moment's pattern, with it off nothing does.
// A moment felt again while its pattern still plays is not felt twice (every brick of a bursting wall).
#include <span>

enum class HapticCue { Purchase, CountdownTap, WallBurst, Reward };

class Haptics {
public:
    static void Feel(HapticCue cue);
    // Milliseconds on, off, on, ... of a moment's pattern.
    static std::span<const int> Pattern(HapticCue cue);
};
