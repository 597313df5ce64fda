/*
 * Builds the game's sounds from tones in memory and plays them through the current audio mixer.
 * Cues come in over the SoundCues channel, and the end of a run is turned into the Result cue, so
 * both go through OnCue and its repeat limit. The clips live in one shared bank that outlasts the
 * component. Without a mixer nothing is synthesized or played, but the listeners are still added.
 */
#include "game/screens/GameSound.h"

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(GameSound)

namespace {

using engine::NoteHz;
using engine::Tone;
using engine::Wave;
using Clip = std::shared_ptr<const engine::AudioClip>;

Clip Make(const char* name, std::vector<Tone> tones) {
    return std::make_shared<const engine::AudioClip>(engine::Synthesize(name, tones));
}

// A light loop: a bouncing bass and a plucked arpeggio over C, A minor, F and G, two beats a chord.
Clip MakeMusic() {
    // 112 beats a minute, about 0.536 seconds each. Eight bars of two beats make a loop of roughly
    // 8.6 seconds, with the four chords played twice.
    constexpr float beat = 60.0f / 112.0f;
    // Notes are counted in semitones from A4, so 3 is C5 and adding 12 goes up an octave.
    const int roots[] = {-21, -24, -28, -26};           // C3, A2, F2, G2
    const int chords[][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};  // C, Am, F, G around C5
    std::vector<Tone> tones;
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const float t0 = static_cast<float>(bar) * 2.0f * beat;
        // Four bass notes, half a beat apart, alternate between the root and its octave: -21, -9,
        // -21, -9 in the first bar. Each lasts 0.45 of a beat, which leaves a short gap.
        for (int b = 0; b < 4; ++b)
            tones.push_back({Wave::Triangle, NoteHz(roots[c] + (b % 2) * 12), 0, t0 + b * 0.5f * beat, 0.45f * beat,
                             0.16f, 3.0f});
        // Eight notes a quarter beat apart run round the chord, the last two an octave up: 3, 7,
        // 10, 3, 7, 10, 15, 19 in the first bar.
        for (int n = 0; n < 8; ++n)
            tones.push_back({Wave::Sine, NoteHz(chords[c][n % 3] + (n >= 6 ? 12 : 0)), 0, t0 + n * 0.25f * beat,
                             0.24f * beat, 0.07f, 9.0f});
    }
    return Make("music", tones);
}

struct Bank {
    Clip tap = Make("tap", {{Wave::Square, 880, 1320, 0, 0.05f, 0.18f, 40}});
    Clip purchase = Make("purchase", {{Wave::Square, NoteHz(3), 0, 0, 0.07f, 0.16f, 10},
                                      {Wave::Square, NoteHz(10), 0, 0.07f, 0.14f, 0.16f, 12}});
    Clip countdown = Make("countdown", {{Wave::Sine, NoteHz(0), 0, 0, 0.16f, 0.4f, 12}});
    Clip go = Make("go", {{Wave::Sine, NoteHz(12), 0, 0, 0.35f, 0.4f, 5}, {Wave::Sine, NoteHz(19), 0, 0, 0.35f, 0.2f, 5}});
    Clip wall = Make("wall", {{Wave::Noise, 1, 0, 0, 0.3f, 0.5f, 14}, {Wave::Sine, 110, 55, 0, 0.25f, 0.5f, 10}});
    Clip coins = Make("coins", {{Wave::Square, NoteHz(14), 0, 0, 0.05f, 0.12f, 20},
                                {Wave::Square, NoteHz(19), 0, 0.05f, 0.12f, 0.12f, 18}});
    // C, E, G and the C above, each starting as the one before ends; the last is held for half a
    // second.
    Clip result = Make("result", {{Wave::Triangle, NoteHz(3), 0, 0, 0.14f, 0.35f, 4},
                                  {Wave::Triangle, NoteHz(7), 0, 0.14f, 0.14f, 0.35f, 4},
                                  {Wave::Triangle, NoteHz(10), 0, 0.28f, 0.14f, 0.35f, 4},
                                  {Wave::Triangle, NoteHz(15), 0, 0.42f, 0.5f, 0.35f, 3}});
    Clip refuse = Make("refuse", {{Wave::Square, 196, 147, 0, 0.09f, 0.14f, 14},
                                  {Wave::Square, 147, 110, 0.1f, 0.14f, 0.14f, 12}});
    Clip music = MakeMusic();

    const Clip& For(SoundCue cue) const {
        switch (cue) {
            case SoundCue::Tap: return tap;
            case SoundCue::Purchase: return purchase;
            case SoundCue::CountdownTick: return countdown;
            case SoundCue::CountdownGo: return go;
            case SoundCue::WallBurst: return wall;
            case SoundCue::CoinsLanded: return coins;
            case SoundCue::Result: return result;
            case SoundCue::Refuse: return refuse;
        }
        // Reached only by a value outside the cases above, such as a new cue that has not been
        // given one.
        return tap;
    }
};

// Made once, at the first scene that has a sound player, and kept for the program's life.
const Bank& Sounds() {
    static const Bank bank;
    return bank;
}

constexpr float kMusicGain = 0.5f;

}  // namespace

void GameSound::Describe(engine::Fields& /*f*/) {}

void GameSound::Awake() {
    // Building the bank here spares the first cue the wait for synthesis.
    if (engine::AudioMixer::Current()) Sounds();  // a silent game never needs them
    SoundCues::Channel().AddListener(this, &GameSound::OnCue);
}

void GameSound::Start() {
    if (GameEvent* events = GameEvent::Instance()) events->OnRunComplete.AddListener(this, &GameSound::OnRunComplete);
    // The mute state is set before the loop starts, so a player who turned sound off does not hear
    // the music begin.
    SetSoundOn(GameData::SoundIsOn());
    if (engine::AudioMixer* mixer = engine::AudioMixer::Current()) mixer->PlayLoop(Sounds().music, kMusicGain);
}

void GameSound::OnDestroy() { SoundCues::Channel().RemoveListener(this, &GameSound::OnCue); }

void GameSound::OnCue(SoundCue cue) {
    engine::AudioMixer* mixer = engine::AudioMixer::Current();
    if (!mixer) return;
    // The cue's value is the index, so a cue valued 8 or more needs a longer lastPlayed_.
    double& last = lastPlayed_[static_cast<size_t>(cue)];
    const double now = engine::Time::time();
    // A negative time means not played yet. A dropped cue does not move the time: of cues at 0,
    // 0.03 and 0.07 seconds, the first and third play.
    if (last >= 0.0 && now - last < kMinRepeatSeconds) return;
    last = now;
    mixer->Play(Sounds().For(cue));
}

void GameSound::OnRunComplete() { OnCue(SoundCue::Result); }

void GameSound::SetSoundOn(bool on) {
    if (engine::AudioMixer* mixer = engine::AudioMixer::Current()) mixer->SetMuted(!on);
}
