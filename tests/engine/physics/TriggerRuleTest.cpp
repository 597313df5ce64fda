// Who hears about an overlap, and when: the trigger rule, over every mix of trigger or solid collider
// and rigid body or none on each side.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::TriggerLog;
using physics_test::TriggerRecorder;
using Lines = std::vector<std::string>;

namespace {

// Places two colliders, moves, disables or destroys one of them, and compares the lines written by
// TriggerRecorder components with the lines expected for each physics step. Make builds one side
// of a pair from a Side, and StepLines gives the lines of one step without those written before
// it. Whole lists are compared, so the order of lines and the absence of extra ones count too.
// Cases in a loop share one world, so each must remove its objects before the next begins. The
// last test runs without a physics world.
struct Side {
    bool trigger;
    bool body;
};
struct RuleCase {
    Side a, b;
    bool reports;
};

std::string Describe(const Side& s) {
    return std::string(s.trigger ? "trigger" : "solid") + (s.body ? "+body" : "");
}

class TriggerRule : public PhysicsTest {
protected:
    // The recorder is added whatever the side is, so a report that should not happen shows up as
    // an extra line instead of going unheard.
    GameObject* Make(const std::string& name, const Side& s, glm::vec3 pos) {
        GameObject* o = Box(name, pos, glm::vec3(1.0f), s.trigger);
        if (s.body) Kinematic(o);
        o->AddComponent<TriggerRecorder>();
        return o;
    }
};

// The step that begins an overlap also reports the first Stay, so Enter never stands alone. A's
// line comes before B's for each kind of event.
const Lines kEnter{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"};
const Lines kStay{"A.Stay(B)", "B.Stay(A)"};
const Lines kExit{"A.Exit(B)", "B.Exit(A)"};

}  // namespace

TEST_F(TriggerRule, ReportsWhenATriggerAndARigidBodyTakePart) {
    std::vector<RuleCase> cases;
    // Bits 0 and 1 describe A, bits 2 and 3 describe B. Mask 9 is a trigger A without a body and a
    // solid B with one, which reports; mask 5 is two triggers without a body, which does not.
    for (int mask = 0; mask < 16; ++mask) {
        const Side a{(mask & 1) != 0, (mask & 2) != 0};
        const Side b{(mask & 4) != 0, (mask & 8) != 0};
        // The trigger and the body may be on the same side or on different ones. Nine of the
        // sixteen mixes meet both conditions.
        cases.push_back({a, b, (a.trigger || b.trigger) && (a.body || b.body)});
    }
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("A " + Describe(c.a) + ", B " + Describe(c.b));
        GameObject* a = Make("A", c.a, {0, 0, 0});
        GameObject* b = Make("B", c.b, {10, 0, 0});
        EXPECT_EQ(StepLines(), Lines{});

        b->transform()->SetPosition({0.5f, 0, 0});
        // The boxes are 1 wide, so centres 0.5 apart overlap by half. Three steps without movement
        // show that Enter comes once and Stay repeats.
        EXPECT_EQ(StepLines(), c.reports ? kEnter : Lines{});
        EXPECT_EQ(StepLines(), c.reports ? kStay : Lines{});
        EXPECT_EQ(StepLines(), c.reports ? kStay : Lines{});

        b->transform()->SetPosition({-10, 0, 0});
        // The step that finds the pair apart writes Exit without a last Stay, and the step after
        // it is silent.
        EXPECT_EQ(StepLines(), c.reports ? kExit : Lines{});
        EXPECT_EQ(StepLines(), Lines{});

        Destroy(a);
        Destroy(b);
        // Destroyed objects stay until a step has run. Without it this pair would still be near
        // the origin when the next case places its own.
        Step();
        EXPECT_EQ(physics.colliderCount(), 0);
    }
}

TEST_F(TriggerRule, OverlapIsExactNotBounds) {
    // A sphere in the corner of a box's bounds, outside the box turned 45 degrees: no report until it
    // really touches.
    GameObject* box = Box("A", {0, 0, 0}, glm::vec3(1.0f), true);
    // The turn moves the box's corners onto the axes, so its bounds reach 0.707 in x and z. The
    // ball's centre at 0.6, 0.6 is inside those bounds but 0.849 from the axis, which leaves a gap
    // of 0.149 between its 0.2 radius and the face.
    box->transform()->SetEulerAngles({0, 45, 0});
    box->AddComponent<TriggerRecorder>();
    GameObject* ball = Sphere("B", {0.6f, 0, 0.6f}, 0.2f);
    Kinematic(ball);
    EXPECT_EQ(StepLines(), Lines{});
    ball->transform()->SetPosition({0.45f, 0, 0.45f});  // 0.636 from the axis; the face is 0.5 away
    // Now the centre is 0.136 from the face, less than the radius. Only the box has a recorder, so
    // B writes no lines. The extra parentheses keep the commas in the list from splitting the
    // macro's arguments.
    EXPECT_EQ(StepLines(), (Lines{"A.Enter(B)", "A.Stay(B)"}));
}

namespace {

enum class Leave { DeactivateA, DeactivateB, DisableColliderA, DisableColliderB, DestroyA, DestroyB };

struct LeaveCase {
    const char* name;
    Leave how;
    Lines atOnce;    // lines written by the call itself
    Lines nextStep;  // lines of the following step
};

}  // namespace

TEST_F(TriggerRule, ExitWhenEitherSideLeavesTheWorld) {
    // A is a trigger without a body and B a solid with one. When a whole object goes, only the
    // other side hears the exit; when just a collider is disabled, both objects are still active
    // and both hear it.
    const std::vector<LeaveCase> cases{
        {"deactivate trigger", Leave::DeactivateA, {"B.Exit(A)"}, {}},
        {"deactivate body", Leave::DeactivateB, {"A.Exit(B)"}, {}},
        {"disable trigger collider", Leave::DisableColliderA, kExit, {}},
        {"disable body collider", Leave::DisableColliderB, kExit, {}},
        // Destroyed objects live to the end of the frame, so the step still reports a stay.
        {"destroy trigger", Leave::DestroyA, {}, {"A.Stay(B)", "B.Stay(A)", "B.Exit(A)"}},
        {"destroy body", Leave::DestroyB, {}, {"A.Stay(B)", "B.Stay(A)", "A.Exit(B)"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Make("A", {true, false}, {0, 0, 0});
        GameObject* b = Make("B", {false, true}, {0.5f, 0, 0});
        // The raw pointers may dangle once a destroyed object is gone, so the cleanup below goes
        // through these references instead.
        const Ref<GameObject> refA(a), refB(b);
        EXPECT_EQ(StepLines(), kEnter);
        EXPECT_EQ(StepLines(), kStay);

        // Clears the lines of the steps above, so that whatever is in the log after the switch was
        // written by the call itself.
        TriggerLog().clear();
        switch (c.how) {
            case Leave::DeactivateA: a->SetActive(false); break;
            case Leave::DeactivateB: b->SetActive(false); break;
            case Leave::DisableColliderA: a->GetComponent<Collider>()->SetEnabled(false); break;
            case Leave::DisableColliderB: b->GetComponent<Collider>()->SetEnabled(false); break;
            case Leave::DestroyA: Destroy(a); break;
            case Leave::DestroyB: Destroy(b); break;
        }
        EXPECT_EQ(TriggerLog(), c.atOnce);
        EXPECT_EQ(StepLines(), c.nextStep);
        EXPECT_EQ(StepLines(), Lines{});
        EXPECT_EQ(physics.triggerPairCount(), 0);

        // Coming back while still overlapping begins a new overlap.
        switch (c.how) {
            case Leave::DeactivateA: a->SetActive(true); break;
            case Leave::DeactivateB: b->SetActive(true); break;
            case Leave::DisableColliderA: a->GetComponent<Collider>()->SetEnabled(true); break;
            case Leave::DisableColliderB: b->GetComponent<Collider>()->SetEnabled(true); break;
            default: break;
        }
        if (c.how != Leave::DestroyA && c.how != Leave::DestroyB) {
            EXPECT_EQ(StepLines(), kEnter);
        }

        // An object that is already gone gives null here and is skipped, so only the survivors are
        // destroyed.
        for (Ref<GameObject> r : {refA, refB})
            if (GameObject* o = r.Get()) Destroy(o);
        Step();
    }
}

TEST_F(TriggerRule, DisabledComponentsAndTheBodysObjectHearToo) {
    // The body sits on a parent; its collider is a child. The parent's components (one disabled) hear
    // about the child's overlaps as well as the child's own components.
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({10, 0, 0});
    Kinematic(player);
    // This recorder is disabled on purpose: its lines are still expected below.
    player->AddComponent<TriggerRecorder>()->SetEnabled(false);
    GameObject* feet = GameObject::Create("Feet", player);
    feet->AddComponent<SphereCollider>();
    feet->AddComponent<TriggerRecorder>();
    // The rest of the test depends on this link, since the player has no collider of its own and
    // hears only through its body.
    ASSERT_EQ(feet->GetComponent<Collider>()->attachedRigidbody(), player->GetComponent<Rigidbody>());

    player->transform()->SetPosition({0, 0, 0});
    // The collider's own object hears first, then the object with the body. The zone has no
    // recorder, so it adds no lines.
    EXPECT_EQ(StepLines(), (Lines{"Feet.Enter(Zone)", "Player.Enter(Zone)", "Feet.Stay(Zone)", "Player.Stay(Zone)"}));
    player->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(StepLines(), (Lines{"Feet.Exit(Zone)", "Player.Exit(Zone)"}));
    (void)zone;
}

TEST_F(TriggerRule, TriggerThatTurnsSolidStopsReporting) {
    GameObject* zone = Box("A", {0, 0, 0}, glm::vec3(1.0f), true);
    zone->AddComponent<TriggerRecorder>();
    GameObject* mover = Box("B", {0.5f, 0, 0}, glm::vec3(1.0f));
    Kinematic(mover);
    EXPECT_EQ(StepLines(), (Lines{"A.Enter(B)", "A.Stay(B)"}));
    zone->GetComponent<Collider>()->SetIsTrigger(false);  // solid against solid: nothing to report
    // Nothing has moved, yet the pair ends. Unlike a disabled collider, which reports at once, the
    // change of kind is reported by the next step.
    EXPECT_EQ(StepLines(), (Lines{"A.Exit(B)"}));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_EQ(StepLines(), (Lines{"A.Enter(B)", "A.Stay(B)"}));
}

TEST(PhysicsWithoutWorld, ColliderAndBodyLogAndStayOut) {
    Engine engine;
    RegisterPhysicsTypes();
    CaptureLogSink log;
    GameObject* o = GameObject::Create("Lonely");
    o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>();
    // One error for the body and one for the collider. The sink has to exist before the components
    // are added to catch them.
    EXPECT_EQ(log.Count(LogLevel::Error, "no PhysicsWorld"), 2);
    EXPECT_FALSE(o->GetComponent<Collider>()->isInWorld());
    EXPECT_FALSE(o->GetComponent<Rigidbody>()->isInWorld());
    engine.Frame(0.02f);
    EXPECT_EQ(o->transform()->position(), glm::vec3(0.0f));
}
