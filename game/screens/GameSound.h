#pragma once
// GameSound: the game's sound player. It makes the effects and the music loop once, at the first scene,
// plays an effect for each sound cue and the result sting when a run is over, keeps the music going, and
// follows the "Sound" setting: SetSoundOn mutes or unmutes at once.
#include <array>

#include "engine/core/Component.h"
#include "game/state/SoundCue.h"

class GameSound : public engine::Component {
    ENGINE_COMPONENT(GameSound)
public:
    // A cue heard again sooner than this is not played twice (every brick of a wall, a stream of taps).
    static constexpr double kMinRepeatSeconds = 0.06;

    static void Describe(engine::Fields& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnCue(SoundCue cue);
    void OnRunComplete();
    // The sound setting changed: muted or not from this moment.
    static void SetSoundOn(bool on);

private:
    std::array<double, 8> lastPlayed_{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
};
