/*
 * Renders a list of tones into one mono clip by adding each tone's shaped wave into a zeroed
 * buffer that reaches the latest tone end. Overlapping tones may sum past full scale, as clamping
 * waits until all are added. One noise state runs through the whole call, so reordering noise
 * tones changes their samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kAttack = 0.004f;   // seconds
constexpr float kRelease = 0.012f;  // seconds: the fade at a tone's end

float WaveAt(Wave wave, float phase, uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Noise:
            // Xorshift never leaves zero, so the seed must be nonzero; the top 24 bits map to -1
            // up to just below 1.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

}  // namespace

float NoteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

AudioClip Synthesize(std::string name, const std::vector<Tone>& tones, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    float length = 0.0f;
    for (const Tone& t : tones) length = std::max(length, t.at + t.seconds);
    clip.samples.assign(static_cast<size_t>(std::lround(length * static_cast<float>(sampleRate))), 0.0f);
    const float dt = 1.0f / static_cast<float>(sampleRate);
    uint32_t noise = 0x2545F491u;
    for (const Tone& t : tones) {
        if (t.seconds <= 0.0f) continue;
        const auto first = static_cast<size_t>(std::max(0.0f, t.at) * sampleRate);
        const auto count = static_cast<size_t>(t.seconds * sampleRate);
        const float endHz = t.endHz > 0.0f ? t.endHz : t.startHz;
        float phase = 0.0f;
        for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const float time = static_cast<float>(i) * dt;
            const float k = time / t.seconds;
            const float hz = t.startHz + (endHz - t.startHz) * k;
            float level = t.gain * std::exp(-t.decay * time);
            // The ramps multiply, so a tone under 16 ms never reaches full level: without decay, 8
            // ms peaks at a third of its gain.
            level *= std::min(1.0f, time / kAttack) * std::min(1.0f, (t.seconds - time) / kRelease);
            clip.samples[first + i] += level * WaveAt(t.wave, phase, noise);
            // Accumulating phase keeps the wave continuous while the pitch glides; the wrap keeps
            // it within the single cycle WaveAt expects.
            phase += hz * dt;
            phase -= std::floor(phase);
        }
    }
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

}  // namespace engine
