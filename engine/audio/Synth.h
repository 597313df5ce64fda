#pragma once
// Synth: builds clips from tones, so the game needs no sample files. A clip is the sum of its tones, each
// placed at its own start time, shaped by a short attack and an exponential decay, and faded out at its end
// so that nothing clicks.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 0.0f;    // the pitch glides to it over the tone (0: stays at startHz)
    float at = 0.0f;       // seconds from the start of the clip
    float seconds = 0.1f;
    float gain = 0.5f;
    float decay = 0.0f;    // per second: the level falls as exp(-decay * t); 0 holds it
};

// A clip long enough for every tone. The noise is drawn from a fixed seed: the same tones give the same
// samples on every run.
AudioClip Synthesize(std::string name, const std::vector<Tone>& tones, int sampleRate = 44100);

// The frequency of a note counted in semitones from A4 (440 Hz): 3 is C5, -9 is C4.
float NoteHz(int semitonesFromA4);

}  // namespace engine
