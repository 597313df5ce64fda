// Trigger callbacks may destroy, deactivate or disable either side; the world holds only handles, so
// nothing dangles and the right exits follow.
#include <stdexcept>

#include "engine/core/Describe.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::TriggerLog;
using physics_test::TriggerRecorder;
using Lines = std::vector<std::string>;

namespace {

enum class Act { DestroyOther, DestroySelf, DeactivateOther, DeactivateSelf, DisableOtherCollider, DisableOwnCollider };

// Does one thing to the pair the first time it is entered.
class Reactor : public Component {
    ENGINE_COMPONENT(Reactor)
public:
    Act act = Act::DestroyOther;
    bool done = false;
    void OnTriggerEnter(Collider* other) override {
        if (done) return;
        done = true;
        switch (act) {
            case Act::DestroyOther: Destroy(other->gameObject()); break;
            case Act::DestroySelf: Destroy(gameObject()); break;
            case Act::DeactivateOther: other->gameObject()->SetActive(false); break;
            case Act::DeactivateSelf: gameObject()->SetActive(false); break;
            case Act::DisableOtherCollider: other->SetEnabled(false); break;
            case Act::DisableOwnCollider: GetComponent<Collider>()->SetEnabled(false); break;
        }
    }
};
ENGINE_DEFINE_TYPE(Reactor)

class Thrower : public Component {
    ENGINE_COMPONENT(Thrower)
public:
    void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
};
ENGINE_DEFINE_TYPE(Thrower)

struct ActCase {
    const char* name;
    Act act;
    Lines lines;  // the frame in which B arrives in A
};

class Callbacks : public PhysicsTest {};

}  // namespace

TEST_F(Callbacks, CallbackMayEndEitherSide) {
    const std::vector<ActCase> cases{
        // Destroyed objects live to the end of the frame: the step finishes, then the survivor hears.
        {"destroy other", Act::DestroyOther, {"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)", "A.Exit(B)"}},
        {"destroy self", Act::DestroySelf, {"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)", "B.Exit(A)"}},
        // Deactivation ends the pair at once; the rest of the step's events for it are dropped.
        {"deactivate other", Act::DeactivateOther, {"A.Enter(B)", "A.Exit(B)"}},
        {"deactivate self", Act::DeactivateSelf, {"A.Enter(B)", "B.Exit(A)"}},
        {"disable other's collider", Act::DisableOtherCollider, {"A.Enter(B)", "A.Exit(B)", "B.Exit(A)"}},
        {"disable own collider", Act::DisableOwnCollider, {"A.Enter(B)", "A.Exit(B)", "B.Exit(A)"}},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Box("A", {0, 0, 0}, glm::vec3(1.0f), true);
        a->AddComponent<TriggerRecorder>();
        a->AddComponent<Reactor>()->act = c.act;
        GameObject* b = Box("B", {10, 0, 0}, glm::vec3(1.0f));
        Kinematic(b);
        b->AddComponent<TriggerRecorder>();
        Ref<GameObject> refA(a), refB(b);
        Step();

        b->transform()->SetPosition({0.5f, 0, 0});
        EXPECT_EQ(StepLines(), c.lines);
        EXPECT_EQ(StepLines(), Lines{});
        EXPECT_EQ(physics.triggerPairCount(), 0);

        for (Ref<GameObject>* r : {&refA, &refB})
            if (GameObject* o = r->Get()) Destroy(o);
        Step();
        EXPECT_EQ(physics.colliderCount(), 0);
        EXPECT_EQ(physics.bodyCount(), 0);
    }
}

TEST_F(Callbacks, ThrowingCallbackIsLoggedAndTheRestStillHear) {
    CaptureLogSink log;
    GameObject* a = Box("A", {0, 0, 0}, glm::vec3(1.0f), true);
    a->AddComponent<Thrower>();
    a->AddComponent<TriggerRecorder>();
    GameObject* b = Box("B", {0.5f, 0, 0}, glm::vec3(1.0f));
    Kinematic(b);
    b->AddComponent<TriggerRecorder>();
    EXPECT_EQ(StepLines(), (Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Thrower.OnTriggerEnter"));
}
