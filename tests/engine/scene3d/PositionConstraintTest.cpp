// Position constraints: following sources in the same frame, weights, offsets, gone sources, chains.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/ConstraintSystem.h"
#include "engine/scene3d/PositionConstraint.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::kFrame;
using scene3d_test::Scene3dTest;

namespace {

// Moves its object by velocity every Update, or every LateUpdate when `late` is set.
class Mover : public Component {
    ENGINE_COMPONENT(Mover)
public:
    // This is a distance per frame, not per second, as Step() shows.
    glm::vec3 velocity{0.0f};
    bool late = false;
    // These names tie the members to the keys used in the scene text below, so renaming one means
    // changing the scenes too.
    static void Describe(Fields& f) {
        f.Field("velocity", &Mover::velocity);
        f.Field("late", &Mover::late);
    }
    // Update and LateUpdate test the same flag in opposite ways, so the object moves once a frame
    // and never twice.
    void Update() override {
        if (!late) Step();
    }
    void LateUpdate() override {
        if (late) Step();
    }
    // The factor 60 * kFrame comes to 1, so a velocity of 0.5 moves the object 0.5 each frame. The
    // step uses the constant and not the frame's real duration, which keeps the expected positions
    // simple sums.
    void Step() { transform()->Translate(velocity * 60.0f * kFrame, true); }
};
ENGINE_DEFINE_TYPE(Mover)

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PositionConstraintTest : public Scene3dTest {
protected:
    // The scenes refer to this component by its name as text, so its type is requested from the
    // registry before a test body can load one.
    PositionConstraintTest() { TypeRegistry::Get<Mover>(); }
};

}  // namespace

TEST_F(PositionConstraintTest, FollowsItsSourceInTheSameFrame) {
    // The rig is listed before the player, and the player moves in LateUpdate: still no lag.
    LoadScene(R"({"objects": [
      {"name": "Rig", "components": [{"type": "PositionConstraint",
          "sources": [{"source": {"ref": "Player"}, "weight": 1}], "translationOffset": [0, 6, -7]}]},
      {"name": "Player", "transform": {"position": [1, 0, 2]},
       "components": [{"type": "Mover", "velocity": [0, 0, 0.5], "late": true}]}]})");
    // After frame 1 the player is at (1, 0, 2.5) and the rig must be at (1, 6, -4.5). Solving
    // before LateUpdate would leave the rig 0.5 behind in z on each frame.
    for (int frame = 1; frame <= 5; ++frame) {
        engine.Frame(kFrame);
        const glm::vec3 player = Object("Player")->transform()->position();
        EXPECT_NEAR(player.z, 2.0f + 0.5f * static_cast<float>(frame), 1e-4f);
        ExpectVec(Object("Rig")->transform()->position(), player + glm::vec3(0, 6, -7));
    }
}

TEST_F(PositionConstraintTest, WeightedMeanOfSources) {
    struct Case {
        const char* name;
        float weightA, weightB;
        glm::vec3 expected;  // A at (0,0,0), B at (10,4,0), offset (0,1,0)
    };
    // Weights are divided by their sum, so they needn't add up to 1. For three to one, x is (3 * 0
    // + 1 * 10) / 4 = 2.5 and y is 4 / 4 plus the offset of 1, which is 2. In the last case A has
    // no weight and B's weight of 2 still gives B's exact position.
    const Case cases[] = {
        {"equal", 1.0f, 1.0f, {5, 3, 0}},
        {"three to one", 3.0f, 1.0f, {2.5f, 2, 0}},
        {"B only", 0.0f, 2.0f, {10, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // C starts away from both sources, so a result that mixed in its own position would not
        // match.
        LoadScene(R"({"objects": [
          {"name": "A"}, {"name": "B", "transform": {"position": [10, 4, 0]}},
          {"name": "C", "transform": {"position": [-3, -3, -3]},
           "components": [{"type": "PositionConstraint", "translationOffset": [0, 1, 0]}]}]})");
        auto* pc = Object("C")->GetComponent<PositionConstraint>();
        // Sources added by code after the load have to take effect on the very next frame.
        pc->AddSource(Object("A"), c.weightA);
        pc->AddSource(Object("B"), c.weightB);
        engine.Frame(kFrame);
        ExpectVec(Object("C")->transform()->position(), c.expected);
    }
}

TEST_F(PositionConstraintTest, GoneSourceIsSkippedAndNoSourceLeavesTheObject) {
    LoadScene(R"({"objects": [
      {"name": "A", "transform": {"position": [2, 0, 0]}}, {"name": "B", "transform": {"position": [4, 0, 0]}},
      {"name": "C", "components": [{"type": "PositionConstraint",
          "sources": [{"source": {"ref": "A"}}, {"source": {"ref": "B"}}]}]}]})");
    engine.Frame(kFrame);
    // Neither source states a weight, so they count equally: (2 + 4) / 2 = 3.
    ExpectVec(Object("C")->transform()->position(), {3, 0, 0});
    Destroy(Object("B"));
    engine.Frame(kFrame);  // B goes at the end of this frame
    engine.Frame(kFrame);
    // The mean is now taken over A alone. If B's weight still counted in the sum, the result would
    // be pulled away from 2.
    ExpectVec(Object("C")->transform()->position(), {2, 0, 0});
    Destroy(Object("A"));
    Frames(2);
    // With no source left the object keeps its last solved position and doesn't jump back to where
    // it started.
    ExpectVec(Object("C")->transform()->position(), {2, 0, 0});
}

TEST_F(PositionConstraintTest, InactiveConstraintOrPartialWeightOrFrozenAxis) {
    LoadScene(R"({"objects": [
      {"name": "S", "transform": {"position": [8, 8, 8]}},
      {"name": "Off", "components": [{"type": "PositionConstraint", "constraintActive": false,
          "sources": [{"source": {"ref": "S"}}]}]},
      {"name": "Half", "components": [{"type": "PositionConstraint", "weight": 0.5,
          "translationAtRest": [0, 2, 0], "sources": [{"source": {"ref": "S"}}]}]},
      {"name": "Flat", "transform": {"position": [0, 1, 0]}, "components": [{"type": "PositionConstraint",
          "affectY": false, "sources": [{"source": {"ref": "S"}}]}]}]})");
    Frames(3);  // a partial weight blends from the rest position, so it does not creep
    ExpectVec(Object("Off")->transform()->position(), {0, 0, 0});
    // Halfway from the rest position (0, 2, 0) to (8, 8, 8) is (4, 5, 4), the same after one frame
    // or three. Blending from the current position instead would take x through 4, 6 and 7.
    ExpectVec(Object("Half")->transform()->position(), {4, 5, 4});
    // The frozen axis keeps the object's own y of 1 while x and z reach the source.
    ExpectVec(Object("Flat")->transform()->position(), {8, 1, 8});
}

TEST_F(PositionConstraintTest, ChainIsSolvedSourceFirst) {
    // Far follows Near, which follows the moving Player; Far is listed first.
    LoadScene(R"({"objects": [
      {"name": "Far", "components": [{"type": "PositionConstraint",
          "sources": [{"source": {"ref": "Near"}}], "translationOffset": [0, 0, -1]}]},
      {"name": "Near", "components": [{"type": "PositionConstraint",
          "sources": [{"source": {"ref": "Player"}}], "translationOffset": [0, 1, 0]}]},
      {"name": "Player", "components": [{"type": "Mover", "velocity": [1, 0, 0]}]}]})");
    Frames(3);
    // After three frames Player is at x = 3, Near at (3, 1, 0) and Far at (3, 1, -1). Solving in
    // listed order would give Far the position Near had a frame earlier, with x = 2.
    ExpectVec(Object("Far")->transform()->position(), {3, 1, -1});

    // A cycle does not hang; both settle on something finite.
    auto* near = Object("Near")->GetComponent<PositionConstraint>();
    // Near now follows Far while Far follows Near. Their offsets can't both hold at once, so no
    // exact position is expected, just that the frames return and the numbers stay finite.
    near->sources.clear();
    near->AddSource(Object("Far"));
    Frames(2);
    const glm::vec3 p = Object("Far")->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(PositionConstraintTest, DisabledConstraintStopsFollowing) {
    LoadScene(R"({"objects": [
      {"name": "Player", "components": [{"type": "Mover", "velocity": [0, 0, 1]}]},
      {"name": "Rig", "components": [{"type": "PositionConstraint", "sources": [{"source": {"ref": "Player"}}]}]}]})");
    Frames(2);
    Object("Rig")->GetComponent<PositionConstraint>()->SetEnabled(false);
    Frames(2);
    // The player has gone on to z = 4 while the rig stays where it was when disabled.
    ExpectVec(Object("Rig")->transform()->position(), {0, 0, 2});
    Object("Rig")->GetComponent<PositionConstraint>()->SetEnabled(true);
    engine.Frame(kFrame);
    // One frame after enabling, the rig is at the player's current z of 5. It catches up in a
    // single step and doesn't ease in.
    ExpectVec(Object("Rig")->transform()->position(), {0, 0, 5});
}

// This is a plain test without the fixture, because it has to control the engine's whole lifetime
// and see the state after it is gone. The second round shows that a new engine gets its own system
// after an earlier one was destroyed.
TEST(ConstraintSystemTest, EveryEngineOwnsOneFromTheStart) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            Engine engine;
            ConstraintSystem* system = engine.FindSystem<ConstraintSystem>();
            ASSERT_NE(system, nullptr) << "nobody has to register it";
            EXPECT_EQ(ConstraintSystem::Current(), system);
            GameObject* source = GameObject::Create("Source");
            source->transform()->SetPosition({1, 2, 3});
            GameObject* follower = GameObject::Create("Follower");
            auto* constraint = follower->AddComponent<PositionConstraint>();
            // The list is filled directly here, without AddSource, so the solver has to pick up
            // entries written straight into the field.
            constraint->sources.push_back({Ref<GameObject>(source), 1.0f});
            engine.Frame(kFrame);
            ExpectVec(follower->transform()->position(), {1, 2, 3});
            // Adding the component was enough to enter it in the system's list.
            EXPECT_EQ(system->constraints().size(), 1u);
        }
        // The inner scope has destroyed the engine by now. A pointer left behind would refer to a
        // dead system.
        EXPECT_EQ(ConstraintSystem::Current(), nullptr) << "it goes with its engine";
    }
}
