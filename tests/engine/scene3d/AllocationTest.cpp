// A busy 3D scene runs its frames without allocating once warmed up: a walking rigged character, a
// constraint following it, a trail behind it, a particle system at capacity, and an animator asked
// every frame for a name it does not declare.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/TrailRenderer.h"
#include "tests/engine/scene3d/Scene3dFixture.h"
#include "tests/support/AllocationCounter.h"


using namespace engine;
using scene3d_test::kFrame;
using scene3d_test::Scene3dTest;

namespace {

// Walks the character forward and asks its animator about a name it never declared.
class Walker : public Component {
    ENGINE_COMPONENT(Walker)
public:
    void Update() override {
        transform()->Translate({0.05f, 0.0f, 0.2f}, true);
        auto* a = GetComponent<Animator>();
        a->SetBool("Walk", true);
        a->SetFloat("Blend", 0.5f);
        (void)a->GetBool("NotDeclared");
    }
};
ENGINE_DEFINE_TYPE(Walker)

constexpr const char* kScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [
      {"type": "Animator", "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Blend", "type": "Float"}]},
      {"type": "ProceduralRig"}, {"type": "Walker"},
      {"type": "TrailRenderer", "time": 0.5, "minVertexDistance": 0.05, "maxPoints": 16},
      {"type": "ParticleSystem", "rateOverTime": 500, "maxParticles": 64, "startLifetime": 0.3}],
   "children": [{"name": "Body"}, {"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"},
                {"name": "LegL"}, {"name": "LegR"}]},
  {"name": "CameraRig", "components": [{"type": "PositionConstraint",
      "sources": [{"source": {"ref": "Player"}}], "translationOffset": [0, 6, -7]}],
   "children": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]}]})";

class Scene3dAllocationTest : public Scene3dTest {
protected:
    Scene3dAllocationTest() { TypeRegistry::Get<Walker>(); }
};

}  // namespace

TEST_F(Scene3dAllocationTest, SteadyStateFramesDoNotAllocate) {
    CaptureLogSink log;
    LoadScene(kScene);
    Frames(60);
    ASSERT_EQ(Object("Player")->GetComponent<ParticleSystem>()->particleCount(), 64);
    ASSERT_EQ(Object("Player")->GetComponent<TrailRenderer>()->pointCount(), 16);
    ASSERT_EQ(log.Count(LogLevel::Warning, "NotDeclared"), 1);

    // The counter sees allocations at all.
    testing_support::StartCountingAllocations();
    int* volatile probe = new int(1);  // volatile: the compiler may not elide this pair
    delete probe;
    ASSERT_EQ(testing_support::StopCountingAllocations(), 1);

    testing_support::StartCountingAllocations();
    for (int i = 0; i < 120; ++i) {
        engine.Frame(kFrame);
        (void)Camera::main()->WorldToScreenPoint(Object("Player")->transform()->position());
    }
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "NotDeclared"), 1);
}

TEST_F(Scene3dAllocationTest, CopiesMadeAndDestroyedAllRaceLongAskForNoMemoryOnceWarm) {
    // As runners come out and leave: each copy has its own animator declarations and particle buffer,
    // and goes through the destroy queue.
    LoadScene(R"({"objects": [{"name": "Runner", "components": [
        {"type": "Animator", "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Blend", "type": "Float"}]},
        {"type": "ProceduralRig"},
        {"type": "TrailRenderer", "time": 0.5, "minVertexDistance": 0.05, "maxPoints": 16},
        {"type": "ParticleSystem", "rateOverTime": 500, "maxParticles": 64, "startLifetime": 0.3}],
      "children": [{"name": "Body"}, {"name": "Head"}, {"name": "LegL"}, {"name": "LegR"}]}]})");
    Frames(2);
    const GameObject* original = Object("Runner");
    auto cycle = [&] {
        GameObject* copy = Instantiate(original, nullptr);
        const bool made = copy && copy->GetComponent<ParticleSystem>()->capacity() == 64 &&
                          copy->GetComponent<Animator>()->parameters.size() == 2;
        engine.Frame(kFrame);
        Destroy(copy);
        engine.Frame(kFrame);
        return made;
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cycle());
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}
