// Rigid bodies: falling, resting, being pushed by bodies moved by code, flags changed at run time,
// frozen axes, scale, and bodies built from template files.
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Moves its object along +x at a fixed speed from FixedUpdate, as game code would.
class Conveyor : public Component {
    ENGINE_COMPONENT(Conveyor)
public:
    float speed = 2.0f;
    void FixedUpdate() override { transform()->Translate({speed * Time::deltaTime(), 0, 0}, true); }
};
ENGINE_DEFINE_TYPE(Conveyor)

class Bodies : public PhysicsTest {
protected:
    GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

}  // namespace

TEST_F(Bodies, KinematicTriggerTurnsSolidFallsAndIsPushedByAFrozenBody) {
    Ground();
    GameObject* crate = Box("Crate", {0, 2, 0}, glm::vec3(1.0f), true);
    Rigidbody* body = Kinematic(crate);
    Step(25);
    EXPECT_EQ(crate->transform()->position(), glm::vec3(0, 2, 0)) << "kinematic: only code moves it";

    crate->GetComponent<Collider>()->SetIsTrigger(false);
    body->SetIsKinematic(false);
    Step(100);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "falls and rests on the ground";
    EXPECT_NEAR(crate->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);

    // A body with every axis frozen is moved only by code and shoves the crate ahead of it.
    GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, glm::vec3(1.0f));
    Rigidbody* pushBody = pusher->AddComponent<Rigidbody>();
    pushBody->SetFreezePosition(FreezeAxes::All());
    pushBody->SetFreezeRotation(FreezeAxes::All());
    ASSERT_TRUE(pushBody->isMovedByCode());
    pusher->AddComponent<Conveyor>()->speed = 2.0f;
    Step(150);  // 3 s at 2 units/s: the pusher goes from -3 to 3
    const glm::vec3 p = pusher->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f) << "the pusher follows its code exactly";
    EXPECT_NEAR(p.y, 0.5f, 1e-5f) << "gravity does not move it";
    const glm::vec3 c = crate->transform()->position();
    EXPECT_GT(c.x, p.x + 0.9f) << "the crate is ahead of the pusher, not inside or behind it";
    EXPECT_NEAR(c.y, 0.5f, 0.05f);
}

// A kinematic body that stands still is left asleep until code moves it again; waking must give it
// its real speed, and going back to sleep must leave it none.
TEST_F(Bodies, AKinematicBodyThatStoodStillShovesWhenMovedAgainAndCarriesNoSpeedOnceStopped) {
    for (const int standing : {0, 1, 300}) {  // steps still before the move: none, one, far past sleeping
        SCOPED_TRACE(standing);
        GameObject* ground = Ground();
        GameObject* crate = Box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
        crate->AddComponent<Rigidbody>();
        GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, glm::vec3(1.0f));
        Rigidbody* pushBody = Kinematic(pusher);
        Step(standing);
        for (int i = 1; i <= 150; ++i) {  // 2 units per second for 3 s, then it stops
            pushBody->MovePosition({-3.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
            Step();
        }
        EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 1e-3f);
        EXPECT_GT(crate->transform()->position().x, 3.9f) << "shoved ahead, not passed through";

        // Stopped: a crate dropped on top stays where it lands, and one moved back against its side is
        // not pushed again.
        Step(100);  // the shoved crate slides to a stop
        crate->transform()->SetPosition({4.0f, 0.5f, 0});
        GameObject* top = Box("Top", {3, 1.6f, 0}, glm::vec3(0.5f));
        top->AddComponent<Rigidbody>();
        const glm::vec3 ahead = crate->transform()->position();
        Step(150);
        EXPECT_NEAR(top->transform()->position().x, 3.0f, 0.02f) << "no carry speed left on the stopped body";
        EXPECT_NEAR(top->transform()->position().y, 1.25f, 0.03f) << "rests on it";
        EXPECT_NEAR(crate->transform()->position().x, ahead.x, 0.05f);
        for (GameObject* o : {ground, crate, pusher, top}) Destroy(o);
        Step();
    }
}

TEST_F(Bodies, KinematicBodyLetGoFallsFromRest) {
    GameObject* o = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Kinematic(o);
    for (int i = 0; i < 10; ++i) {  // carried sideways fast by code
        rb->MovePosition({static_cast<float>(i + 1), 10, 0});
        Step();
    }
    EXPECT_EQ(o->transform()->position(), glm::vec3(10, 10, 0));
    rb->SetIsKinematic(false);
    Step();
    EXPECT_NEAR(o->transform()->position().x, 10.0f, 1e-4f) << "no leftover carry speed";
    EXPECT_LT(o->transform()->position().y, 10.0f);
}

TEST_F(Bodies, GravityIsDownByDefaultAndSettable) {
    GameObject* a = Sphere("A", {0, 100, 0}, 0.5f);
    a->AddComponent<Rigidbody>();
    GameObject* b = Sphere("B", {5, 100, 0}, 0.5f);
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
    Step(25);  // 0.5 s of free fall: about g t^2 / 2
    EXPECT_NEAR(100.0f - a->transform()->position().y, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_EQ(b->transform()->position().y, 100.0f);

    const float before = a->GetComponent<Rigidbody>()->velocity().y;
    physics.SetGravity({0, 20, 0});
    Step(10);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y - before, 20.0f * 0.2f, 0.01f);
    EXPECT_EQ(b->transform()->position().y, 100.0f);
}

TEST_F(Bodies, FrozenPositionAxesStayPut) {
    GameObject* o = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetFreezePosition({true, false, false});
    rb->SetVelocity({5, 0, 3});
    Step(10);
    const glm::vec3 p = o->transform()->position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_LT(p.y, 10.0f);
    EXPECT_NEAR(p.z, 0.6f, 1e-3f);
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

TEST_F(Bodies, ObjectScaleAppliesToShapes) {
    Ground();
    struct Row {
        const char* name;
        glm::vec3 scale;
        float restY;
    };
    const Row rows[] = {{"unit", {1, 1, 1}, 0.5f}, {"doubled", {2, 2, 2}, 1.0f}, {"tall", {1, 3, 1}, 1.5f}};
    float x = -10;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameObject* o = Box(r.name, {x, 4, 0}, glm::vec3(1.0f));
        o->transform()->SetLocalScale(r.scale);
        o->AddComponent<Rigidbody>()->SetFreezeRotation(FreezeAxes::All());
        Step(120);
        EXPECT_NEAR(o->transform()->position().y, r.restY, 0.03f);
        x += 10;
    }
}

TEST_F(Bodies, CentreOffsetsTheShapeInLocalUnits) {
    Ground();
    GameObject* o = Sphere("Ball", {0, 3, 0}, 0.5f);
    o->transform()->SetLocalScale(glm::vec3(2.0f));
    o->GetComponent<Collider>()->SetCenter({0, 0.5f, 0});  // 1 unit up in world units
    o->AddComponent<Rigidbody>()->SetFreezeRotation(FreezeAxes::All());
    Step(120);
    // The sphere (radius 1) rests on the ground with its centre at 1; the object is 1 below that.
    EXPECT_NEAR(o->transform()->position().y, 0.0f, 0.03f);
}

TEST_F(Bodies, ColliderMovedUnderABodyJoinsIt) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 10, 0});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* part = Box("Part", {0, 10, 0}, glm::vec3(1.0f));
    Collider* c = part->GetComponent<Collider>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    part->SetParent(body);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), body->GetComponent<Rigidbody>());
    body->GetComponent<Rigidbody>()->SetVelocity({0, -1, 0});
    Step(10);
    EXPECT_NEAR(part->transform()->position().y, 9.8f, 1e-3f) << "the part moves with its body";

    // The body goes: the part is static again and stays where it is.
    body->GetComponent<Rigidbody>()->SetEnabled(false);
    Step(10);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_NEAR(part->transform()->position().y, 9.8f, 1e-3f);
}

TEST_F(Bodies, DynamicBodyPlacedByCodeGoesOnFromThere) {
    // A dynamic body placed by code mid-flight continues from the new place.
    GameObject* o = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Floating(o);
    rb->SetVelocity({1, 0, 0});
    Step(5);
    EXPECT_NEAR(o->transform()->position().x, 0.1f, 1e-4f);
    o->transform()->SetPosition({50, 10, 0});
    Step(5);
    EXPECT_NEAR(o->transform()->position().x, 50.1f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(Bodies, FieldsComeFromTemplateFiles) {
    auto file = ReadTemplateText(R"({"name": "Crate", "components": [
        {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "useGravity": false,
         "freezePosition": {"y": true}, "freezeRotation": {"x": true, "y": true, "z": true}},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1, 2, 3]},
        {"type": "SphereCollider", "radius": 0.25, "enabled": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": "Z"}]})",
                                 "Crate.json");
    GameObject* crate = Instantiate(file->roots()[0].get());
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 2.5f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->freezePosition(), (FreezeAxes{false, true, false}));
    EXPECT_EQ(rb->freezeRotation(), FreezeAxes::All());
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(box->size(), glm::vec3(1, 2, 3));
    EXPECT_EQ(box->attachedRigidbody(), rb);
    auto* sphere = crate->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->radius(), 0.25f);
    EXPECT_FALSE(sphere->isInWorld()) << "disabled in the file";
    auto* capsule = crate->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction(), CapsuleDirection::Z);
    EXPECT_EQ(capsule->height(), 1.5f);
    EXPECT_TRUE(capsule->isInWorld());
    EXPECT_EQ(physics.colliderCount(), 2);
    EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(Bodies, BadValuesAreLoggedAndMadeSafe) {
    CaptureLogSink log;
    GameObject* o = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Kinematic(o);
    rb->SetMass(-1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "mass must be > 0"));
    EXPECT_EQ(rb->mass(), 1.0f);
    rb->SetVelocity({1, 0, 0});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "moved by code"));
    o->GetComponent<SphereCollider>()->SetRadius(-2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "radius must be"));
    Step();
    EXPECT_EQ(o->transform()->position(), glm::vec3(0, 10, 0));
}

TEST_F(Bodies, SleepingBodyWakesWhenItsSupportGoesAndStillReportsWhileAsleep) {
    GameObject* ground = Ground();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, glm::vec3(3.0f), true);
    zone->AddComponent<physics_test::TriggerRecorder>();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    Step(200);  // 4 s at rest: asleep
    ASSERT_TRUE(rb->isSleeping());
    physics_test::TriggerLog().clear();
    Step(5);
    EXPECT_EQ(physics_test::CountFor("Zone").stay, 5) << "an overlap lasts while the body sleeps";

    ground->GetComponent<Collider>()->SetEnabled(false);
    Step(10);
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_LT(crate->transform()->position().y, 0.3f) << "nothing holds it up any more";
}

// A body that stays in the simulation while its flags change keeps meeting what it touched: resting on the
// ground through kinematic and back, a solid turned trigger and back, a resized box.
TEST_F(Bodies, ABodyChangedInPlaceKeepsMeetingWhatItTouches) {
    struct Case {
        const char* what;
        void (*change)(GameObject*);
        float restY;  // where it rests afterwards
    };
    const Case cases[] = {
        {"kinematic and back",
         [](GameObject* o) {
             o->GetComponent<Rigidbody>()->SetIsKinematic(true);
             o->GetComponent<Rigidbody>()->SetIsKinematic(false);
         },
         0.5f},
        {"trigger and back",
         [](GameObject* o) {
             o->GetComponent<BoxCollider>()->SetIsTrigger(true);
             o->GetComponent<BoxCollider>()->SetIsTrigger(false);
         },
         0.5f},
        {"every axis frozen and back",
         [](GameObject* o) {
             o->GetComponent<Rigidbody>()->SetFreezePosition(FreezeAxes::All());
             o->GetComponent<Rigidbody>()->SetFreezeRotation(FreezeAxes::All());
             o->GetComponent<Rigidbody>()->SetFreezePosition({});
             o->GetComponent<Rigidbody>()->SetFreezeRotation({});
         },
         0.5f},
        {"grown", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetSize(glm::vec3(2.0f)); }, 1.0f},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* crate = Box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
        crate->AddComponent<Rigidbody>();
        Step(150);  // settled, and asleep by now
        ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
        for (int i = 0; i < 3; ++i) {  // changed again and again, with steps in between
            c.change(crate);
            Step(i == 2 ? 120 : 1);
        }
        EXPECT_NEAR(crate->transform()->position().y, c.restY, 0.03f) << "rests on the ground, not in or under it";
        Destroy(crate);
        Step();
    }
}
