#pragma once
// AudioMixer: plays clips through SDL2's audio on its own thread. Effects play once, one music clip loops
// under them. Muting takes effect from the next block the device asks for (a few milliseconds), drops the
// effects that were sounding and holds the music where it was. Without an audio device Open logs one
// information line and everything else is silently nothing. No SDL types in this header.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kBlockFrames = 512;  // about 12 ms: the delay of a mute or a new effect
    static constexpr int kMaxVoices = 16;     // beyond it the oldest effect gives way

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default device (SDL_AUDIODRIVER picks the driver) and starts it. False, after one
    // information line, when there is none; the mixer then stays usable and silent.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }
    // The mixer that is open, for game code; nullptr when none is.
    static AudioMixer* Current();

    void Play(std::shared_ptr<const AudioClip> clip, float gain = 1.0f);
    void PlayLoop(std::shared_ptr<const AudioClip> clip, float gain = 1.0f);
    void StopLoop();
    void SetMuted(bool muted);
    bool muted() const;
    // Stops the device (the app is away) or starts it again; nothing is lost.
    void SetPaused(bool paused);

    // Mixes the next `frames` samples into `out` (mono); the device thread calls it.
    void Mix(float* out, int frames);

    // What was heard: samples of each clip (by name) mixed while not muted, the blocks mixed, and the loudest
    // sample of the last block.
    uint64_t FramesMixed(const std::string& clipName) const;
    uint64_t blocksMixed() const;
    float lastPeak() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        size_t position = 0;
    };
    void AddTo(float* out, int frames, Voice& v, bool loop);

    mutable std::mutex mutex_;  // between the game's thread and the device's
    std::vector<Voice> voices_;
    Voice loop_;
    bool muted_ = false;
    std::unordered_map<std::string, uint64_t> mixed_;
    uint64_t blocks_ = 0;
    float peak_ = 0.0f;
    uint32_t device_ = 0;
};

}  // namespace engine
