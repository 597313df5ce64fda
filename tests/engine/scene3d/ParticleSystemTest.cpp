// Particle systems: how many particles a rate and a burst make over simulated time, the capacity
// limit, one-shot and stopped systems, simulation space and the colour/size over lifetime.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/scene3d/ParticleSystem.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::kFrame;
using scene3d_test::Scene3dTest;

namespace {

class ParticleSystemTest : public Scene3dTest {
protected:
    // The fields are JSON text spliced in after the type, and the comma is added just when there
    // are some, so an empty string still gives valid JSON. The seed is set before loading because
    // a system that plays on awake emits its burst during the load. Loops that call this again
    // must use the newly returned pointer.
    ParticleSystem* Make(const std::string& fields) {
        Random::Seed(7);
        LoadScene(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem")" +
                  (fields.empty() ? "" : ", " + fields) + "}]}]}");
        return Object("Fx")->GetComponent<ParticleSystem>();
    }
};

}  // namespace

TEST_F(ParticleSystemTest, RateOverSimulatedTimeEmitsTheExpectedCount) {
    struct Case {
        float rate;
        int frames;
        float dt;
        int expected;
    };
    // The expected count is the rate times the simulated seconds, with a started particle not yet
    // counted. For example 7.5 over 120 frames of 1/60 is 7.5 * 2 = 15, and 100 over 45 frames is
    // 100 * 0.75 = 75.
    const Case cases[] = {
        {10, 60, kFrame, 10},      // one second at 60 fps
        {10, 30, 1.0f / 30, 10},   // the same second at 30 fps
        {10, 50, 0.02f, 10},       // 0.02f is a hair under 0.02: the sum must still reach 10
        {7.5f, 120, kFrame, 15},
        {100, 45, kFrame, 75},
        {3, 20, kFrame, 1},        // a third of a second: one whole particle so far
        {0, 120, kFrame, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " for " + std::to_string(c.frames) + " frames");
        // Lifetime and duration are far longer than the longest run of two seconds, so no particle
        // dies and no cycle restarts. The live count is then the number emitted.
        ParticleSystem* ps = Make(R"("rateOverTime": )" + std::to_string(c.rate) +
                                  R"(, "startLifetime": 100, "duration": 100)");
        Frames(c.frames, c.dt);
        EXPECT_EQ(ps->particleCount(), c.expected);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeSoTheCountLevelsOff) {
    ParticleSystem* ps = Make(R"("rateOverTime": 20, "startLifetime": 0.5)");
    Frames(120);
    // Two seconds is four lifetimes, so births and deaths have long been in balance at 20 * 0.5 =
    // 10. The tolerance of one allows for a birth and a death falling on different frames.
    EXPECT_NEAR(ps->particleCount(), 10, 1);  // rate times lifetime
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, NeverExceedsCapacityAndAllocatesOnlyOnPlay) {
    ParticleSystem* ps = Make(R"("rateOverTime": 1000, "burstCount": 50, "maxParticles": 32, "startLifetime": 5)");
    EXPECT_EQ(ps->particleCount(), 32);  // the burst alone fills it
    // Growing the storage would move it, so an unchanged address over 90 frames shows that no
    // frame reallocated it. The run lasts 1.5 seconds against a lifetime of 5, so the system stays
    // full while the rate keeps asking for more.
    const Particle* buffer = ps->particles().data();
    for (int i = 0; i < 90; ++i) {
        engine.Frame(kFrame);
        ASSERT_LE(ps->particleCount(), 32);
        EXPECT_EQ(ps->particles().data(), buffer);
    }
    EXPECT_EQ(ps->capacity(), 32);
    // Particles requested by hand obey the same limit, and the excess is dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 32);
}

TEST_F(ParticleSystemTest, BurstsOnEveryLoop) {
    // A cycle of 0.5 seconds is 30 frames. The first burst comes with the load, frame 29 is still
    // inside the first cycle, frame 31 is in the second and frame 61 in the third. The long
    // lifetime keeps earlier bursts alive, so the counts add up to 5, 10 and 15.
    ParticleSystem* ps = Make(R"("rateOverTime": 0, "burstCount": 5, "duration": 0.5, "startLifetime": 10)");
    EXPECT_EQ(ps->particleCount(), 5);  // played on enable
    Frames(29);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingThenStopsPlayingWhenEmpty) {
    ParticleSystem* ps = Make(R"("looping": false, "duration": 0.5, "rateOverTime": 10, "burstCount": 3,
                                  "startLifetime": 0.25)");
    EXPECT_TRUE(ps->isPlaying());
    Frames(30);  // the cycle: three burst, five from the rate
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last ones are still in the air
    // Twenty frames are 0.33 seconds, more than the lifetime of 0.25, so even a particle born at
    // the very end of the cycle is gone. The system then stops playing without a call to Stop().
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesFinish) {
    ParticleSystem* ps = Make(R"("rateOverTime": 30, "startLifetime": 0.5)");
    Frames(20);
    // Twenty frames at 30 per second make about ten particles, none yet at the lifetime of 30
    // frames. The assertion makes sure there is something left to watch fade after the stop.
    const int live = ps->particleCount();
    ASSERT_GT(live, 5);
    // Playing ends at once, but the particles already out go on ageing. With the single frame
    // below and the 31 after it, 32 frames pass, which outlasts the 30 frames of a lifetime.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    engine.Frame(kFrame);
    EXPECT_LE(ps->particleCount(), live);
    EXPECT_GT(ps->particleCount(), 0);
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    // Passing true removes the live particles within the call, so no frame is needed before the
    // count is zero.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, NotPlayingOnAwakeWaitsForPlay) {
    ParticleSystem* ps = Make(R"("playOnAwake": false, "burstCount": 4, "rateOverTime": 50)");
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // The burst is emitted inside Play() itself, which is why four particles exist before any
    // frame. The rate adds its share as frames pass.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, WorldSpaceStaysBehindAndLocalSpaceMovesWithTheObject) {
    for (const char* space : {"World", "Local"}) {
        SCOPED_TRACE(space);
        ParticleSystem* ps = Make(std::string(R"("simulationSpace": ")") + space +
                                  R"(", "startSpeed": 0, "rateOverTime": 0, "burstCount": 1, "startLifetime": 10)");
        ASSERT_EQ(ps->particleCount(), 1);
        // The particle was born at the origin during the load and has no speed, so a change in x
        // can come just from moving the object. The reported position is in world space in both
        // modes: 0 when left behind, 5 when carried along.
        ps->transform()->SetPosition({5, 0, 0});
        engine.Frame(kFrame);
        const float x = ps->particles()[0].position.x;
        EXPECT_FLOAT_EQ(x, std::string(space) == "World" ? 0.0f : 5.0f);
    }
}

TEST_F(ParticleSystemTest, ConeShootsAlongUpAndGravityPullsDown) {
    ParticleSystem* ps = Make(R"("shapeAngle": 20, "startSpeed": 4, "rateOverTime": 0, "burstCount": 40,
                                 "startLifetime": 10, "gravityModifier": 1)");
    // No frame has run yet, so these are the launch velocities, before gravity acts. The angle is
    // measured from the up axis to the cone's side, so the smallest upward part is 4 * cos(20) =
    // 3.76.
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
        EXPECT_GE(p.velocity.y, 4.0f * std::cos(20.0f * 3.14159265f / 180.0f) - 1e-4f);
    }
    Frames(60);  // one second: 4 up, less g/2 down
    // No particle starts faster than 4 upwards, so a bound of -5 holds for the whole cone once
    // gravity has taken more than 9 from each.
    for (const Particle& p : ps->particles()) EXPECT_LT(p.velocity.y, 4.0f - 9.0f);
}

TEST_F(ParticleSystemTest, ColourAndSizeBlendOverLifetime) {
    ParticleSystem* ps = Make(R"("rateOverTime": 0, "burstCount": 1, "startLifetime": 1, "startSize": 2,
        "startColor": "#FF0000", "colorOverLifetime": true, "endColor": "#0000FF00",
        "sizeOverLifetime": true, "endSize": 0)");
    // Thirty frames are half of the one second lifetime, so each value is midway: size between 2
    // and 0, red to blue, and alpha between 1 and the 00 that ends the end colour.
    Frames(30);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 0.02f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, LiveListFollowsActivation) {
    ParticleSystem* ps = Make("");
    ASSERT_EQ(ParticleSystem::Active().size(), 1u);
    // The list changes within the call, with no frame in between.
    ps->gameObject()->SetActive(false);
    EXPECT_TRUE(ParticleSystem::Active().empty());
    EXPECT_EQ(ps->particleCount(), 0);  // a pooled effect comes back clean
}
