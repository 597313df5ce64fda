/*
 * Turns four 32-bit words of state into integers, floats and random points. NextUInt is the one
 * place that advances the state, and the ranges and shapes are built on it, so the order of calls
 * decides what later calls return. Seed fills the state from a single number, while SetState
 * restores a saved one. The static helpers of Random go through the instance in Random::Shared and
 * so share one sequence.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// k must lie in 1 to 31, since a shift by 32 is undefined; the callers use 7 and 11.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr double kMaxUnit = 16777215.0;  // 2^24 - 1, so the top draw maps to exactly 1

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint64_t x = seed;
    // Each call advances x through its reference, so a and b differ although they come from one
    // seed.
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    s_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
          static_cast<uint32_t>(b >> 32)};
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // splitmix64 never gives this; kept for safety
}

void RandomGenerator::SetState(const State& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) {
        Log::Error("RandomGenerator::SetState: an all-zero state is invalid; seeding with 0 instead");
        Seed(0);
        return;
    }
    s_ = state;
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    // Taken before the xors below change s_[1]. Their order is part of the algorithm: another
    // order gives another sequence.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracted in 64 bits because the difference may not fit an int: from INT_MIN to INT_MAX it
    // is 4294967295.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-and-reject (Lemire): unbiased, and usually one draw.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for a span of 6, and draws with a lower low word are repeated
        // to even out the results. It is always below span, so the test above avoids the division
        // for most draws with small spans.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    // The high half of m lies in 0 to span - 1, so max itself is not returned.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float RandomGenerator::Range(float min, float max) {
    const double v = static_cast<double>(NextUInt() >> 8) / kMaxUnit;
    // Blend form: v = 0 and v = 1 give min and max exactly. Clamp guards the rounding in between.
    double r = (1.0 - v) * min + v * max;
    // The bounds are sorted first because min may be the larger: Range(5, 2) clamps to 2 and 5.
    const double lo = min < max ? min : max;
    const double hi = min < max ? max : min;
    r = r < lo ? lo : (r > hi ? hi : r);
    return static_cast<float>(r);
}

float RandomGenerator::Value() {
    // A float holds every 24-bit integer exactly, so neither conversion rounds and the top draw
    // divides to 1.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(kMaxUnit);
}

// The shapes use rejection sampling rather than sin/cos, whose last bits differ between C libraries.
glm::vec3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube but outside the ball are drawn again, such as (1, 1, 1) with a
        // squared length of 3. The number of draws therefore varies from call to call.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float len2 = glm::dot(p, p);
        // The upper limit drops the cube's corners, which would otherwise favour diagonal
        // directions. The lower one avoids dividing by a length near zero.
        if (len2 <= 1.0f && len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 RandomGenerator::OnUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float len2 = glm::dot(p, p);
        if (len2 <= 1.0f && len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

RandomGenerator& Random::Shared() {
    // Built on the first call, so it is ready even when another static initializer uses it.
    static RandomGenerator shared(0);
    return shared;
}

}  // namespace engine
