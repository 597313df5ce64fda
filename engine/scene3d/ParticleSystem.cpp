/*
 * Emits and simulates particles in a buffer of maxParticles entries, of which the first count_ are
 * alive. Play starts a cycle with a burst, and Update then passes the frame time to Simulate,
 * which moves the living particles, emits new ones through Emit and Spawn, and handles the end of
 * the cycle. Emitting and playing are separate states: a one-shot system stops emitting at the end
 * of its cycle but counts as playing until its last particle dies. Live systems are listed while
 * enabled.
 */
#include "engine/scene3d/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/scene3d/detail/ActiveList.h"

namespace engine {

ENGINE_ENUM(ParticleShape, Cone, Sphere)
ENGINE_ENUM(ParticleSpace, World, Local)

ENGINE_DEFINE_TYPE(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
// Rate times frame time summed in double still lands a hair under whole numbers.
constexpr double kEmitEpsilon = 1e-6;
// Frame times summed in float reach a cycle's end a hair late; without slack a 0.5 s cycle at
// 60 fps would end on frame 31 or 30 depending on rounding.
constexpr float kCycleEpsilon = 1e-5f;

detail::ActiveList<ParticleSystem>& Live() {
    static auto* list = new detail::ActiveList<ParticleSystem>();  // never destroyed
    return *list;
}

// Picks evenly around the base: 5 with a spread of 1 gives 4 to 6. A zero or negative spread
// returns the base without drawing a random number.
float Spread(float base, float spread) { return spread > 0.0f ? base + Random::Range(-spread, spread) : base; }
}  // namespace

void ParticleSystem::Describe(Fields& f) {
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("looping", &ParticleSystem::looping);
    f.Field("duration", &ParticleSystem::duration);
    f.Field("maxParticles", &ParticleSystem::maxParticles);
    f.Field("rateOverTime", &ParticleSystem::rateOverTime);
    f.Field("burstCount", &ParticleSystem::burstCount);
    f.Field("startLifetime", &ParticleSystem::startLifetime);
    f.Field("startLifetimeSpread", &ParticleSystem::startLifetimeSpread);
    f.Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("startSpeedSpread", &ParticleSystem::startSpeedSpread);
    f.Field("startSize", &ParticleSystem::startSize);
    f.Field("startSizeSpread", &ParticleSystem::startSizeSpread);
    f.Field("startColor", &ParticleSystem::startColor);
    f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Field("endColor", &ParticleSystem::endColor);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Field("endSize", &ParticleSystem::endSize);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("shapeAngle", &ParticleSystem::shapeAngle);
    f.Field("shapeRadius", &ParticleSystem::shapeRadius);
    f.Field("gravityModifier", &ParticleSystem::gravityModifier);
    f.Field("simulationSpace", &ParticleSystem::simulationSpace);
    f.Field("sprite", &ParticleSystem::sprite);
    f.Field("additive", &ParticleSystem::additive);
    f.Method("Play", &ParticleSystem::Play);
    f.Method("Clear", &ParticleSystem::Clear);
}

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return Live().items(); }

// Play, Emit and Simulate each call this first, so a change to maxParticles at run time takes
// effect at the next of those calls.
void ParticleSystem::EnsureCapacity() {
    if (maxParticles < 0) {
        Log::Warning("ParticleSystem: maxParticles " + std::to_string(maxParticles) + " is negative; using 0", this);
        maxParticles = 0;
    }
    const auto want = static_cast<size_t>(maxParticles);
    if (buffer_.size() == want) return;
    // The live particles carry over into the new buffer, as far as it holds them.
    List<Particle> resized(want);
    // Shrinking from 100 to 40 with 70 alive keeps the first 40 and drops the rest.
    count_ = std::min(count_, maxParticles);
    std::copy_n(buffer_.begin(), std::min(static_cast<size_t>(count_), buffer_.size()), resized.begin());
    buffer_ = std::move(resized);
}

// Restarts the cycle but leaves living particles alone, so replaying adds a new burst on top of
// them.
void ParticleSystem::Play() {
    EnsureCapacity();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0;
    Emit(burstCount);
}

// Without clear, particles already in the air live out their time, because Simulate moves them
// whether or not the system is playing.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

// Only the count is reset; old entries are overwritten by later spawns. Emission goes on if it was
// running.
void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    // Whatever does not fit is dropped: with 95 of 100 alive, Emit(20) spawns 5. The room is taken
    // before the loop because count_ grows inside it.
    const int room = static_cast<int>(buffer_.size()) - count_;
    for (int i = 0; i < std::min(count, room); ++i) Spawn(buffer_[static_cast<size_t>(count_++)]);
}

void ParticleSystem::Spawn(Particle& p) {
    glm::vec3 dir, offset;
    if (shape == ParticleShape::Sphere) {
        dir = Random::OnUnitSphere();
        // The distance is drawn evenly along the radius, so particles start denser near the
        // centre.
        offset = dir * (shapeRadius * Random::Value());
    } else {
        // Uniform over the cap of directions within shapeAngle of the up axis.
        const float maxAngle = Clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad;
        // Drawing the cosine evenly, rather than the angle, is what spreads directions evenly over
        // the cap. At 60 degrees the range is 1 to 0.5, so a draw of 0.5 gives 0.75, about 41
        // degrees.
        const float cosTheta = LerpUnclamped(1.0f, std::cos(maxAngle), Random::Value());
        // The max keeps rounding from putting a tiny negative number under the root.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, 2.0f * kPi);
        dir = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at half
        // the radius. Sharing phi with the direction makes particles lean outwards from where they
        // start.
        const float r = shapeRadius * std::sqrt(Random::Value());
        offset = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
    }
    const float speed = Spread(startSpeed, startSpeedSpread);
    // World particles are placed once at birth and ignore later movement of the object; local ones
    // keep object-space values and follow it through the matrix in Simulate.
    if (simulationSpace == ParticleSpace::World) {
        p.localPosition = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(dir) * speed;
        p.position = p.localPosition;
    } else {
        p.localPosition = offset;
        p.velocity = dir * speed;
        p.position = transform()->TransformPoint(offset);
    }
    // The floor keeps the lifetime above zero, since Simulate divides by it.
    p.lifetime = std::max(Spread(startLifetime, startLifetimeSpread), 1e-4f);
    p.startSize = std::max(Spread(startSize, startSizeSpread), 0.0f);
    p.size = p.startSize;
    p.color = startColor;
    p.age = 0.0f;
}

void ParticleSystem::Simulate(float dt) {
    EnsureCapacity();
    if (dt < 0.0f) dt = 0.0f;

    // Live particles age, fall and move; the dead are replaced by the last one.
    const bool local = simulationSpace == ParticleSpace::Local;
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // Local velocities are in the object's axes, so gravity is turned into them to keep pulling
    // down in the world when the object is rotated.
    if (local) gravity = transform()->InverseTransformDirection(gravity);
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    for (int i = 0; i < count_;) {
        Particle& p = buffer_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put because the particle moved in from the end has not been stepped
            // yet. Buffer order is therefore not stable.
            p = buffer_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.localPosition += p.velocity * dt;
        p.position = local ? glm::vec3(toWorld * glm::vec4(p.localPosition, 1.0f)) : p.localPosition;
        // Survivors are younger than their lifetime, so t stays below 1.
        const float t = p.age / p.lifetime;
        if (colorOverLifetime) p.color = startColor + (endColor - startColor) * t;
        if (sizeOverLifetime) p.size = LerpUnclamped(p.startSize, endSize, t);
        ++i;
    }

    if (emitting_) {
        // A one-shot system without a duration is its burst only; a looping one then never restarts.
        const bool cycleEnds = duration > 0.0f ? cycleTime_ + dt + kCycleEpsilon >= duration : !looping;
        // Only the part of this frame inside the cycle emits for a one-shot system.
        const float emitTime = cycleEnds && !looping ? std::max(duration - cycleTime_, 0.0f) : dt;
        // Fractions carry over between frames: a rate of 10 at 60 fps adds about 0.167 a frame,
        // one particle every sixth frame.
        emitDebt_ += static_cast<double>(std::max(rateOverTime, 0.0f)) * emitTime;
        const int due = static_cast<int>(std::floor(emitDebt_ + kEmitEpsilon));
        if (due > 0) {
            // The debt is paid even if the buffer is full, so particles that found no room are not
            // made up later.
            emitDebt_ -= due;
            Emit(due);
        }
        cycleTime_ += dt;
        if (cycleEnds && looping) {
            // A long frame can finish several cycles: with duration 0.5, a cycle time of 1.6 falls
            // to 0.1 and fires three bursts. Duration is above zero here, because a looping system
            // without one never reaches cycleEnds.
            while (cycleTime_ + kCycleEpsilon >= duration) {
                cycleTime_ -= duration;
                Emit(burstCount);
            }
            // The slack can end a cycle slightly early and leave a tiny negative time, which is
            // reset to zero.
            cycleTime_ = std::max(cycleTime_, 0.0f);
        } else if (cycleEnds) {
            cycleTime_ = std::max(duration, 0.0f);
            emitting_ = false;
        }
    }
    // Checked after emission, so particles spawned this frame keep the system playing.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::OnEnable() {
    Live().Add(this);
    // This runs at every enable, so a pooled effect with playOnAwake starts afresh each time it
    // returns.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Live().Remove(this);
    // A pooled effect that comes back elsewhere must not show the old particles frozen in place.
    Stop(true);
}

// The list holds plain pointers, so a destroyed system must not stay in it.
ParticleSystem::~ParticleSystem() { Live().Remove(this); }

}  // namespace engine
