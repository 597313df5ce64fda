#pragma once
// The game's moments that make a sound. Game code raises a cue where the moment happens; the sound player
// (GameSound) decides what is heard. Nothing listens when the scene has no sound player.
#include "engine/base/Signal.h"

enum class SoundCue { Tap, Purchase, CountdownTick, CountdownGo, WallBurst, CoinsLanded, Result, Refuse };

class SoundCues {
public:
    static engine::Signal<SoundCue>& Channel();
    static void Raise(SoundCue cue) { Channel().Invoke(cue); }
};
