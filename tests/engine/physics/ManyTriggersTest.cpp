// Triggers by the hundred, as the game's walls of bricks: each wall made at one spot and placed along the
// track before it takes part in a step, some bricks leaving again before their first step or later.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>
#include <set>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr int kWalls = 25;
constexpr int kBricks = 30;  // side by side along x, half a unit wide, centred on x = 0

class ManyTriggers : public PhysicsTest {
protected:
    // Walls of trigger bricks on kinematic bodies, made at the origin and then moved to z = 10 * (k + 1).
    void Walls() {
        for (int k = 0; k < kWalls; ++k) {
            GameObject* wall = GameObject::Create("Wall" + std::to_string(k));
            for (int i = 0; i < kBricks; ++i) {
                GameObject* brick = GameObject::Create(Name(k, i), wall);
                brick->transform()->SetLocalPosition({(static_cast<float>(i) - kBricks / 2.0f + 0.5f) * 0.5f, 0.25f, 0});
                brick->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.3f});
                brick->GetComponent<BoxCollider>()->SetIsTrigger(true);
                Kinematic(brick);
                brick->AddComponent<physics_test::TriggerRecorder>();
            }
            wall->transform()->SetPosition({0, 0, 10.0f * static_cast<float>(k + 1)});
        }
    }
    static std::string Name(int wall, int brick) { return "B" + std::to_string(wall) + "_" + std::to_string(brick); }

    // A kinematic runner carried along z by code one unit per step, through brick 15 of every wall: a
    // solid placed by its transform, or a trigger of its own moved with MovePosition.
    GameObject* Runner(bool trigger = false) {
        GameObject* runner = Box("Runner", {0.25f, 0.25f, 1}, {0.2f, 0.4f, 0.2f}, trigger);
        Kinematic(runner);
        return runner;
    }
    void Run(GameObject* runner, float toZ) {
        Rigidbody* body = runner->GetComponent<Rigidbody>();
        const bool byMove = runner->GetComponent<BoxCollider>()->isTrigger();
        for (float z = runner->transform()->position().z; z < toZ;) {
            z += 1.0f;
            if (byMove)
                body->MovePosition({0.25f, 0.25f, z});
            else
                runner->transform()->SetPosition({0.25f, 0.25f, z});
            Step();
        }
        EXPECT_FLOAT_EQ(runner->transform()->position().z, std::ceil(toZ));
    }
    // The bricks that heard the runner enter.
    static std::set<std::string> Entered() {
        std::set<std::string> names;
        for (const std::string& line : physics_test::TriggerLog()) {
            const auto dot = line.find(".Enter(Runner)");
            if (dot != std::string::npos) names.insert(line.substr(0, dot));
        }
        return names;
    }
};

}  // namespace

TEST_F(ManyTriggers, ARunnerMeetsTheBrickInItsWayInEveryWallWherePlaced) {
    Walls();
    GameObject* runner = Runner();
    // One brick leaves before its first step; another after it, once the walls stand.
    GameObject::Find(Name(3, 15))->GetComponent<BoxCollider>()->SetEnabled(false);
    Step();
    GameObject::Find(Name(7, 15))->GetComponent<BoxCollider>()->SetEnabled(false);
    Run(runner, 10.0f * kWalls + 5);
    std::set<std::string> expected;
    for (int k = 0; k < kWalls; ++k)
        if (k != 3 && k != 7) expected.insert(Name(k, 15));
    EXPECT_EQ(Entered(), expected);
}

TEST_F(ManyTriggers, BricksPutBackOrMovedAwayAreMetWhereTheyStandNow) {
    Walls();
    GameObject* runner = Runner();
    Step();
    // Wall 2's brick in the way moves aside; wall 5's neighbour moves into the way in its place.
    GameObject::Find(Name(2, 15))->transform()->SetPosition({5, 0.25f, 30});
    GameObject* moved = GameObject::Find(Name(5, 16));
    GameObject* away = GameObject::Find(Name(5, 15));
    away->transform()->SetPosition({-5, 0.25f, 60});
    moved->transform()->SetPosition({0.25f, 0.25f, 60});
    Run(runner, 65);
    std::set<std::string> expected;
    for (int k = 0; k < 6; ++k)
        if (k != 2) expected.insert(Name(k, k == 5 ? 16 : 15));
    EXPECT_EQ(Entered(), expected);
}

TEST_F(ManyTriggers, ATriggerRunnerMovedByMovePositionMeetsThemToo) {
    Walls();
    GameObject* runner = Runner(true);
    Step();
    Run(runner, 10.0f * kWalls + 5);
    std::set<std::string> expected;
    for (int k = 0; k < kWalls; ++k) expected.insert(Name(k, 15));
    EXPECT_EQ(Entered(), expected);
}
