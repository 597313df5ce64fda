/*
 * Holds the one signal shared by raisers and listeners, built on first use.
 */
#include "game/state/SoundCue.h"

engine::Signal<SoundCue>& SoundCues::Channel() {
    static engine::Signal<SoundCue> channel;
    return channel;
}
