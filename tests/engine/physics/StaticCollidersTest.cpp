// Static colliders kept out of Bullet's per-step passes: a long track placed in one go, colliders that
// leave before their first step, statics moved by code and under a moving parent, triggers on statics.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class StaticColliders : public PhysicsTest {
protected:
    // Tiles one unit long, five across, top at y = 0, laid in order along +z as the game builds them.
    GameObject* Track(int tiles) {
        GameObject* track = GameObject::Create("Track");
        for (int i = 0; i < tiles; ++i) {
            GameObject* tile = GameObject::Create("Tile" + std::to_string(i), track);
            tile->transform()->SetLocalPosition({static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)});
            tile->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});
        }
        return track;
    }
    GameObject* Ball(const std::string& name, glm::vec3 pos) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(0.25f);
        o->AddComponent<Rigidbody>();
        return o;
    }
};

}  // namespace

TEST_F(StaticColliders, BallsRestOnAnyPartOfALongTrackPlacedInOneGo) {
    Track(20000);
    // Near the start, in the middle and at the far end of 4,000 rows; one lands after the track grew.
    GameObject* a = Ball("A", {0, 1, 3});
    GameObject* b = Ball("B", {1, 1, 2000});
    GameObject* c = Ball("C", {-2, 1, 3999});
    Step(60);
    for (GameObject* o : {a, b, c}) EXPECT_NEAR(o->transform()->position().y, 0.25f, 0.03f) << o->name();
    GameObject* more = GameObject::Create("More");
    more->transform()->SetPosition({0, -0.25f, 4000});
    more->AddComponent<BoxCollider>()->SetSize({5, 0.5f, 1});
    GameObject* d = Ball("D", {0, 1, 4000});
    Step(60);
    EXPECT_NEAR(d->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(StaticColliders, AColliderGoneBeforeItsFirstStepNeverHolds) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* ball = Ball("Ball", {0, 1, 0});
    Destroy(floor);
    Step(30);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << "fell through where the floor was";
    GameObject* late = Box("Late", {0, -5, 0}, {4, 1, 4});
    late->GetComponent<BoxCollider>()->SetEnabled(false);  // left the world before a step saw it
    late->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(60);
    EXPECT_NEAR(ball->transform()->position().y, -4.25f, 0.03f);
}

TEST_F(StaticColliders, StaticsMovedByCodeOrWithTheirParentCarryWhatRestsOnThem) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* shelf = GameObject::Create("Shelf", holder);
    shelf->transform()->SetLocalPosition({0, -0.5f, 0});
    shelf->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Step(40);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
    holder->transform()->SetPosition({0, -3, 0});  // the parent moves: the shelf goes with it
    Step(60);
    EXPECT_NEAR(ball->transform()->position().y, -2.75f, 0.03f) << "woke, fell and rests on the moved shelf";
    shelf->transform()->SetLocalPosition({10, -0.5f, 0});  // moved away by code
    Step(30);
    EXPECT_LT(ball->transform()->position().y, -3.5f);
}

TEST_F(StaticColliders, ABodyEntersATriggerBuiltAmongManyStatics) {
    Track(5000);
    GameObject* zone = Box("Zone", {0, 0.5f, 500}, {5, 1, 1}, true);
    zone->AddComponent<physics_test::TriggerRecorder>();
    GameObject* ball = Ball("Ball", {0, 3, 500});
    (void)ball;
    Step(60);
    const auto n = physics_test::CountFor("Zone");
    EXPECT_EQ(n.enter, 1);
    EXPECT_GT(n.stay, 0);
}
