// Fast movers do not skip thin things: a 0.1-thick trigger is entered at any speed by a dynamic body
// and by a body moved by code, a moving trigger volume notices a 0.1-thick solid, and a thin wall stops
// a fast dynamic body.
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::CountFor;
using physics_test::PhysicsTest;
using physics_test::TriggerLog;
using physics_test::TriggerRecorder;

namespace {

// Moves its body along +x at a fixed speed, the way a character is driven.
class Driver : public Component {
    ENGINE_COMPONENT(Driver)
public:
    float speed = 0;
    bool useMovePosition = true;
    void FixedUpdate() override {
        const glm::vec3 next = transform()->position() + glm::vec3(speed * Time::deltaTime(), 0, 0);
        if (useMovePosition)
            GetComponent<Rigidbody>()->MovePosition(next);
        else
            transform()->SetPosition(next);
    }
};
ENGINE_DEFINE_TYPE(Driver)

enum class Mover { DynamicBody, KinematicBody, KinematicTrigger, DynamicTrigger };

const char* Name(Mover m) {
    switch (m) {
        case Mover::DynamicBody: return "dynamic body";
        case Mover::KinematicBody: return "kinematic body";
        case Mover::KinematicTrigger: return "trigger moved by code";
        case Mover::DynamicTrigger: return "trigger on a dynamic body";
    }
    return "?";
}

class Continuous : public PhysicsTest {};

constexpr float kWallX = 5.0f;
constexpr float kRadius = 0.25f;

}  // namespace

TEST_F(Continuous, ThinTriggerIsEnteredAtAnySpeed) {
    for (Mover mover : {Mover::DynamicBody, Mover::KinematicBody, Mover::KinematicTrigger, Mover::DynamicTrigger}) {
        const bool dynamic = mover == Mover::DynamicBody || mover == Mover::DynamicTrigger;
        for (float speed : {1.0f, 50.0f, 500.0f}) {
            SCOPED_TRACE(std::string(Name(mover)) + " at " + std::to_string(speed));
            TriggerLog().clear();
            // The thin volume across the path is a trigger, unless the mover is the trigger: then it
            // is a thin solid the trigger must notice.
            const bool thinIsTrigger = mover == Mover::DynamicBody || mover == Mover::KinematicBody;
            GameObject* thin = Box("Thin", {kWallX, 0, 0}, {0.1f, 4, 4}, thinIsTrigger);
            thin->AddComponent<TriggerRecorder>();
            GameObject* runner = Sphere("Runner", {kWallX - 0.6f, 0, 0}, kRadius, !thinIsTrigger);
            runner->AddComponent<TriggerRecorder>();
            // One step at rest first: until a collider has been through a step, moving it places it.
            Rigidbody* body = dynamic ? Floating(runner) : Kinematic(runner);
            Driver* driver = dynamic ? nullptr : runner->AddComponent<Driver>();
            Step();
            if (driver) {
                driver->speed = speed;
                driver->useMovePosition = mover == Mover::KinematicBody;
            } else {
                body->SetVelocity({speed, 0, 0});
            }

            const int steps = static_cast<int>(std::ceil(2.0f / (speed * 0.02f))) + 2;  // well past the volume
            Step(steps);
            EXPECT_GT(runner->transform()->position().x, kWallX + 1.0f) << "a trigger never blocks";
            for (const char* side : {"Thin", "Runner"}) {
                SCOPED_TRACE(side);
                const auto n = CountFor(side);
                EXPECT_EQ(n.enter, 1);
                EXPECT_GE(n.stay, 1);
                EXPECT_EQ(n.exit, 1);
            }
            // Enter comes first, exit last.
            ASSERT_FALSE(TriggerLog().empty());
            EXPECT_EQ(TriggerLog().front(), "Thin.Enter(Runner)");
            EXPECT_EQ(TriggerLog().back(), "Runner.Exit(Thin)");
            EXPECT_EQ(physics.triggerPairCount(), 0);

            Destroy(thin);
            Destroy(runner);
            Step();
        }
    }
}

TEST_F(Continuous, ThinWallStopsAFastDynamicBody) {
    for (bool compound : {false, true}) {
        for (float speed : {1.0f, 50.0f, 500.0f}) {
            SCOPED_TRACE(std::string(compound ? "two-part body" : "one-shape body") + " at " + std::to_string(speed));
            GameObject* wall = Box("Wall", {kWallX, 0, 0}, {0.1f, 4, 4});
            GameObject* ball = Sphere("Ball", {kWallX - 0.6f, 0, 0}, kRadius);
            if (compound) {  // a second part trailing behind
                GameObject* tail = GameObject::Create("Tail", ball);
                tail->transform()->SetLocalPosition({-0.5f, 0, 0});
                tail->AddComponent<SphereCollider>()->SetRadius(kRadius);
            }
            Floating(ball)->SetVelocity({speed, 0, 0});
            Step(50);
            EXPECT_LT(ball->transform()->position().x, kWallX) << "still on the near side of the wall";
            Destroy(wall);
            Destroy(ball);
            Step();
        }
    }
}

TEST_F(Continuous, NewColliderIsPlacedNotSweptUntilItsFirstStep) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {0.1f, 4, 4}, true);
    gate->AddComponent<TriggerRecorder>();
    // Made at one side and positioned at the other before any step: no trip through the gate.
    GameObject* runner = Sphere("Runner", {-10, 0, 0}, kRadius);
    Kinematic(runner);
    runner->transform()->SetPosition({10, 0, 0});
    Step(2);
    EXPECT_TRUE(TriggerLog().empty());
    // Once it has taken part in a step, a move by code is swept.
    runner->transform()->SetPosition({-10, 0, 0});
    Step(2);
    EXPECT_EQ(TriggerLog(), (std::vector<std::string>{"Gate.Enter(Runner)", "Gate.Stay(Runner)", "Gate.Exit(Runner)"}));
}

// A wall brick's size, and a ground as thin as the track's: thrown at it faster than any brick flies
// (one step's motion more than the ground is thick), straight or slanting, onto a level or sloping
// ground, the brick ends on top of it.
TEST_F(Continuous, FastBrickDoesNotPassThroughTheGround) {
    struct Case {
        const char* name;
        glm::vec3 velocity;
        float height;  // above the ground's middle: from high up, several steps of free flight come first
    };
    for (float slope : {0.0f, 25.0f}) {
        for (const Case c : {Case{"straight down", {0, -30, 0}, 1.0f}, Case{"slanting", {3, -25, 16}, 1.0f},
                             Case{"skimming", {0, -2, 30}, 1.0f}, Case{"straight down from high up", {0, -30, 0}, 6.0f}}) {
            SCOPED_TRACE(std::string(c.name) + " onto a slope of " + std::to_string(slope));
            GameObject* ground = Box("Ground", {0, 0, 0}, {10, 0.5f, 60});
            ground->transform()->SetEulerAngles({0, 0, slope});
            GameObject* brick =
                Box("Brick", ground->transform()->TransformPoint({0, c.height, -20}), {0.476f, 0.189f, 0.3f});
            brick->AddComponent<Rigidbody>()->SetVelocity(c.velocity);
            for (int i = 0; i < 40; ++i) {
                Step();
                const glm::vec3 local = ground->transform()->InverseTransformPoint(brick->transform()->position());
                if (std::abs(local.x) > 4.7f) break;  // slid off the side of a slope: beside the ground now
                ASSERT_GT(local.y, 0.25f) << "below the ground's top after step " << i;
            }
            Destroy(ground);
            Destroy(brick);
            Step();
        }
    }
}

// Continuous detection looks for what the body could pass through, not for other moving bodies: two
// bricks flying one behind the other at the same speed keep their speed and their gap.
TEST_F(Continuous, BodiesFlyingInLineDoNotHoldEachOtherBack) {
    constexpr float kSpeed = 20.0f, kGap = 0.15f, kLength = 0.3f;
    GameObject* rear = Box("Rear", {0, 0, 0}, {kLength, 0.189f, 0.476f});
    GameObject* front = Box("Front", {kLength + kGap, 0, 0}, {kLength, 0.189f, 0.476f});
    for (GameObject* o : {rear, front}) Floating(o)->SetVelocity({kSpeed, 0, 0});
    Step(10);
    const float flown = kSpeed * 10 * 0.02f;
    EXPECT_NEAR(rear->transform()->position().x, flown, 0.01f);
    EXPECT_NEAR(front->transform()->position().x, kLength + kGap + flown, 0.01f);
}
