#pragma once
// Shared fixtures for the physics tests: an engine with a physics world, a component that records
// trigger callbacks into one list, and builders for colliders and bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

inline std::vector<std::string>& TriggerLog() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "Owner.Enter(Other)", "Owner.Stay(Other)", "Owner.Exit(Other)".
class TriggerRecorder : public engine::Component {
    ENGINE_COMPONENT(TriggerRecorder)
public:
    void OnTriggerEnter(engine::Collider* other) override { Record("Enter", other); }
    void OnTriggerStay(engine::Collider* other) override { Record("Stay", other); }
    void OnTriggerExit(engine::Collider* other) override { Record("Exit", other); }

private:
    void Record(const char* what, engine::Collider* other) {
        TriggerLog().push_back(gameObject()->name() + "." + what + "(" + other->gameObject()->name() + ")");
    }
};

// Counts a recorder's lines by kind, for tests that only care how often something happened.
struct EventCounts {
    int enter = 0, stay = 0, exit = 0;
};
inline EventCounts CountFor(const std::string& owner) {
    EventCounts n;
    for (const auto& l : TriggerLog()) {
        if (l.rfind(owner + ".", 0) != 0) continue;
        const std::string rest = l.substr(owner.size() + 1);
        if (rest.rfind("Enter", 0) == 0) ++n.enter;
        if (rest.rfind("Stay", 0) == 0) ++n.stay;
        if (rest.rfind("Exit", 0) == 0) ++n.exit;
    }
    return n;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine::RegisterPhysicsTypes();
        TriggerLog().clear();
    }

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
    }
    // Runs one step and returns the trigger lines it produced.
    std::vector<std::string> StepLines() {
        TriggerLog().clear();
        Step();
        return TriggerLog();
    }

    engine::GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return o;
    }
    engine::GameObject* Sphere(const std::string& name, glm::vec3 pos, float radius, bool trigger = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return o;
    }
    static engine::Rigidbody* Kinematic(engine::GameObject* o) {
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    }
    static engine::Rigidbody* Floating(engine::GameObject* o) {
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }

    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
};

}  // namespace physics_test
