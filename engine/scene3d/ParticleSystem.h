#pragma once
// ParticleSystem: small camera-facing particles, simulated in Update from engine::Random.
//
// Emission: `rateOverTime` particles a second while playing, plus `burstCount` at the start of each
// cycle of `duration` seconds. A looping system starts a new cycle (and burst) when one ends; a
// non-looping one stops emitting after one cycle and stops playing once its last particle has died.
// Stop() ends emission at once (isPlaying reads false); live particles fly on until their lifetime ends.
//
// Each particle starts at the shape (a cone around the object's up axis, or a sphere), moving outwards
// at startSpeed, with startSize, startColor and startLifetime (each +- its spread). Over its life it
// blends to endColor / endSize when colorOverLifetime / sizeOverLifetime are on, and falls with
// gravityModifier times 9.81. In World space particles stay where they were emitted when the object
// moves; in Local space they move with it.
//
// The buffer holds maxParticles and is sized when the system plays (or when maxParticles changes), so
// a running system never allocates. Emission past capacity is dropped. particles() is what the renderer
// draws: position is always in world space.
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/core/Component.h"

namespace engine {

class Fields;

enum class ParticleShape { Cone, Sphere };
enum class ParticleSpace { World, Local };

struct Particle {
    glm::vec3 position{0.0f};       // world space, for drawing
    glm::vec3 localPosition{0.0f};  // in the simulation space (same as position in World)
    glm::vec3 velocity{0.0f};       // in the simulation space
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float startSize = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;  // plays each time the component becomes live
    bool looping = true;
    float duration = 5.0f;
    int maxParticles = 256;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    float startLifetime = 1.0f, startLifetimeSpread = 0.0f;
    float startSpeed = 5.0f, startSpeedSpread = 0.0f;
    float startSize = 0.2f, startSizeSpread = 0.0f;
    glm::vec4 startColor{1.0f};
    bool colorOverLifetime = false;
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool sizeOverLifetime = false;
    float endSize = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;   // cone half-angle, degrees
    float shapeRadius = 0.0f;   // emitting from a disc (cone) or ball (sphere) this wide; 0 = a point
    float gravityModifier = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    std::string sprite = "SoftCircle";  // a sprite shape name the renderer knows
    bool additive = false;              // additive blending instead of alpha

    static void Describe(Fields& f);

    // Every live (active and enabled) system, in no particular order.
    static const std::vector<ParticleSystem*>& Active();

    // Starts (or restarts) a cycle: emission on, burst now. Keeps live particles.
    void Play();
    // Emission off; `clear` also removes the live particles.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now, playing or not (up to capacity).
    void Emit(int count);
    // Advances the simulation by dt seconds (Update calls it with Time::deltaTime()).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {buffer_.data(), static_cast<size_t>(count_)}; }
    int capacity() const { return static_cast<int>(buffer_.size()); }
    float time() const { return cycleTime_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;

    // Engine bookkeeping: index in Active().
    int& activeListSlot() { return activeSlot_; }

private:
    void EnsureCapacity();
    void Spawn(Particle& p);

    List<Particle> buffer_;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    double emitDebt_ = 0.0;  // fractional particles owed to the rate
    int activeSlot_ = -1;
};

}  // namespace engine
