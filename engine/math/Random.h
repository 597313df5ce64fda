#pragma once
// Seedable random numbers with a fixed algorithm (xoshiro128**, seeded through splitmix64), so a seed gives
// the same sequence on every run and every platform. Integer ranges exclude the upper end, float ranges
// include both ends.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class RandomGenerator {
public:
    using State = std::array<uint32_t, 4>;

    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);
    // The whole generator state, to save and resume a sequence. An all-zero state is invalid
    // (the generator would only ever return 0): SetState logs and reseeds with 0 instead.
    const State& state() const { return s_; }
    void SetState(const State& state);

    // 32 random bits.
    uint32_t NextUInt();
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends reachable; max < min gives values in [max, min].
    float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable (24-bit resolution).
    float Value();

    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec2 OnUnitCircle();

private:
    State s_{};
};

// The one generator shared by the engine and the game. Starts seeded with 0 so headless runs are
// repeatable; the program seeds it (from the clock or a command-line seed) at start-up.
// Game-thread only.
class Random {
public:
    static void Seed(uint32_t seed) { Shared().Seed(seed); }
    static int Range(int min, int max) { return Shared().Range(min, max); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float Value() { return Shared().Value(); }
    static glm::vec3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
    static glm::vec3 OnUnitSphere() { return Shared().OnUnitSphere(); }
    static glm::vec2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    static glm::vec2 OnUnitCircle() { return Shared().OnUnitCircle(); }

    static RandomGenerator& Shared();
};

}  // namespace engine
