// A physics world torn down before the objects in it: its colliders and bodies are cut loose without a
// callback, their transforms stop telling it anything, and they join the next world when enabled again.
#include <initializer_list>
#include <memory>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::TriggerLog;
using physics_test::TriggerRecorder;
using Lines = std::vector<std::string>;

TEST(WorldTeardown, ComponentsAreCutLooseQuietlyAndJoinTheNextWorld) {
    Engine engine;
    RegisterPhysicsTypes();
    TriggerLog().clear();
    CaptureLogSink log;
    auto physics = std::make_unique<PhysicsWorld>(engine);

    // A static floor, a trigger zone, a body of two parts resting in the zone (its lid above it), and a
    // kinematic carrier.
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 0.75f, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({4, 0.5f, 4});
    zoneBox->SetIsTrigger(true);
    zone->AddComponent<TriggerRecorder>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 1.0f, 0});
    crate->AddComponent<BoxCollider>();
    GameObject* lid = GameObject::Create("Lid");
    lid->SetParent(crate);
    lid->transform()->SetLocalPosition({0, 0.6f, 0});
    lid->AddComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
    auto* crateBody = crate->AddComponent<Rigidbody>();
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({5, 1, 0});
    carrier->AddComponent<BoxCollider>();
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    ASSERT_EQ(physics->triggerPairCount(), 1);
    ASSERT_EQ(physics->bodyCount(), 2);

    TriggerLog().clear();
    physics.reset();
    EXPECT_EQ(TriggerLog(), Lines{}) << "a world torn down tells no one";
    for (GameObject* o : {floor, zone, crate, lid, carrier})
        EXPECT_FALSE(o->GetComponent<Collider>()->isInWorld()) << o->name();
    EXPECT_FALSE(crateBody->isInWorld());

    // Moved, disabled and destroyed without a world: nothing reaches the one torn down.
    zone->transform()->SetPosition({0, 0.8f, 0});
    crate->transform()->SetPosition({0, 1.2f, 0});
    carrier->GetComponent<Rigidbody>()->MovePosition({6, 1, 0});
    lid->GetComponent<Collider>()->SetEnabled(false);
    Destroy(carrier);
    engine.Frame(0.02f);
    EXPECT_EQ(TriggerLog(), Lines{});
    EXPECT_EQ(log.lines.size(), 0u);

    // A new world: the components enabled again join it, and the crate's pair begins anew.
    PhysicsWorld next(engine);
    for (Component* c : std::initializer_list<Component*>{floor->GetComponent<Collider>(), zoneBox,
                                                           crate->GetComponent<Collider>(), crateBody}) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    lid->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(next.colliderCount(), 4);
    EXPECT_EQ(next.bodyCount(), 1);
    engine.Frame(0.02f);
    EXPECT_EQ(TriggerLog(), (Lines{"Zone.Enter(Crate)", "Zone.Stay(Crate)"}));
    EXPECT_EQ(log.lines.size(), 0u);
}
