// A step looks for partners only around what changed; pairs whose two sides stood still carry over.
// These cases check that carrying over reports exactly what a full search would.
#include <functional>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::TriggerLog;
using physics_test::TriggerRecorder;
using Lines = std::vector<std::string>;

namespace {

class StillPairs : public PhysicsTest {
protected:
    // A standing trigger and a brick (a trigger on a kinematic body) that overlap, like a wall's bricks.
    void MakePair() {
        a = Box("A", {0, 0, 0}, glm::vec3(1.0f), true);
        a->AddComponent<TriggerRecorder>();
        b = Box("B", {0.9f, 0, 0}, glm::vec3(1.0f), true);
        Kinematic(b);
        b->AddComponent<TriggerRecorder>();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

const Lines kEnter{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"};
const Lines kStay{"A.Stay(B)", "B.Stay(A)"};
const Lines kExit{"A.Exit(B)", "B.Exit(A)"};

struct ChangeCase {
    const char* name;
    std::function<void(GameObject* a, GameObject* b, GameObject* bystander)> change;
    Lines lines;  // the step after the change
};

}  // namespace

TEST_F(StillPairs, StillPairReportsUntilASideMovesAway) {
    const std::vector<ChangeCase> cases{
        {"nothing moves", [](GameObject*, GameObject*, GameObject*) {}, kStay},
        {"a bystander moves close by",
         [](GameObject*, GameObject*, GameObject* c) { c->transform()->SetPosition({0, 1.6f, 0}); }, kStay},
        {"a side moves but still overlaps",
         [](GameObject*, GameObject* b, GameObject*) { b->transform()->SetPosition({0.8f, 0, 0}); }, kStay},
        {"the trigger moves away",
         [](GameObject* a, GameObject*, GameObject*) { a->transform()->SetPosition({-5, 0, 0}); }, kExit},
        {"the brick moves away",
         [](GameObject*, GameObject* b, GameObject*) { b->transform()->SetPosition({5, 0, 0}); }, kExit},
        {"the trigger shrinks apart",
         [](GameObject* a, GameObject*, GameObject*) { a->GetComponent<BoxCollider>()->SetSize(glm::vec3(0.2f)); },
         kExit},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakePair();
        GameObject* bystander = Box("C", {0, 5, 0}, glm::vec3(1.0f));
        Kinematic(bystander);
        EXPECT_EQ(StepLines(), kEnter);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(StepLines(), kStay);

        c.change(a, b, bystander);
        EXPECT_EQ(StepLines(), c.lines);
        EXPECT_EQ(StepLines(), c.lines == kExit ? Lines{} : kStay);

        for (GameObject* o : {a, b, bystander}) Destroy(o);
        Step();
    }
}

struct JoinCase {
    const char* name;
    std::function<void(GameObject* a)> leave;
    std::function<void(GameObject* a)> join;
    bool brickIsTrigger;  // a solid brick, so that a solid A does not pair with it
};

TEST_F(StillPairs, TriggerJoiningBesideAStillOneEnters) {
    const std::vector<JoinCase> cases{
        {"its collider is enabled", [](GameObject* a) { a->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* a) { a->GetComponent<Collider>()->SetEnabled(true); }, true},
        {"its object is activated", [](GameObject* a) { a->SetActive(false); },
         [](GameObject* a) { a->SetActive(true); }, true},
        {"it turns into a trigger", [](GameObject* a) { a->GetComponent<Collider>()->SetIsTrigger(false); },
         [](GameObject* a) { a->GetComponent<Collider>()->SetIsTrigger(true); }, false},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakePair();
        b->GetComponent<Collider>()->SetIsTrigger(c.brickIsTrigger);
        c.leave(a);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(StepLines(), Lines{});  // B settles as a still collider

        c.join(a);
        EXPECT_EQ(StepLines(), kEnter);
        EXPECT_EQ(StepLines(), kStay);

        for (GameObject* o : {a, b}) Destroy(o);
        Step();
    }
}
