// The procedural rig: which limbs move for idle, walk, run and cheer, and how speed and Blend scale it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/ProceduralRig.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::kFrame;
using scene3d_test::Scene3dTest;

namespace {

// The limbs are identified by these object names. Head sits below Body while the arms and legs are
// direct children of Hero, which matters for the hop test. The positions are the rest pose that
// later tests compare with, such as Body at y = 1 and Head at 0.6 above it.
constexpr const char* kHero = R"({"objects": [
  {"name": "Hero", "components": [
      {"type": "Animator", "parameters": [
          {"name": "Walk", "type": "Bool"}, {"name": "Run", "type": "Bool"},
          {"name": "Blend", "type": "Float"}, {"name": "Complete", "type": "Trigger"}]},
      {"type": "ProceduralRig"}],
   "children": [
      {"name": "Body", "transform": {"position": [0, 1, 0]}, "children": [
          {"name": "Head", "transform": {"position": [0, 0.6, 0]}}]},
      {"name": "ArmL", "transform": {"position": [-0.4, 1.2, 0]}},
      {"name": "ArmR", "transform": {"position": [0.4, 1.2, 0]}},
      {"name": "LegL", "transform": {"position": [-0.2, 0.5, 0]}},
      {"name": "LegR", "transform": {"position": [0.2, 0.5, 0]}}]}]})";

// Signed rotation about the local x axis in degrees, for limbs that only swing.
float SwingX(GameObject* o) {
    // A turn by angle a about x is stored as x = sin(a / 2) and w = cos(a / 2), so atan2 gives
    // half the angle and the result is doubled. For 30 degrees, x = 0.259 and w = 0.966 give 15,
    // then 30. The y and z parts are ignored, so limbs turned about other axes need HangDirection.
    const glm::quat q = o->transform()->localRotation();
    return 2.0f * std::atan2(q.x, q.w) * 57.29578f;
}

// Where a limb hanging straight down points after its rotation.
glm::vec3 HangDirection(GameObject* o) { return o->transform()->localRotation() * glm::vec3(0, -1, 0); }

struct SwingStats {
    float maxAngle = 0.0f;
    // A full swing forward and back crosses zero twice, so over equal times this number compares
    // how fast the legs move.
    int signChanges = 0;
};

class ProceduralRigTest : public Scene3dTest {
protected:
    // Each test starts one frame into the idle pose. Tests that load a scene themselves have to
    // run that first frame again.
    void SetUp() override {
        LoadScene(kHero);
        animator = Object("Hero")->GetComponent<Animator>();
        rig = Object("Hero")->GetComponent<ProceduralRig>();
        engine.Frame(kFrame);  // Start binds the limbs
    }
    GameObject* Limb(const char* name) { return Object(std::string("Hero/") + name); }

    // This runs real frames, so the animation moves on while it measures, and a second call
    // continues from where the first ended. Counts from two calls can be compared just when both
    // cover the same time.
    SwingStats MeasureLegs(float seconds) {
        SwingStats s;
        float last = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine.Frame(kFrame);
            const float l = SwingX(Limb("LegL"));
            // The legs must mirror each other on each measured frame, so every test that measures
            // also checks this.
            EXPECT_NEAR(l, -SwingX(Limb("LegR")), 1e-3f);
            s.maxAngle = std::max(s.maxAngle, std::abs(l));
            if (l * last < 0.0f) ++s.signChanges;
            // A sample of exactly zero is not remembered, so a crossing that lands on zero still
            // counts. For 3, 0, -2 the product is 0 at the second sample, then 3 * -2 is negative
            // and one change is recorded.
            if (l != 0.0f) last = l;
        }
        return s;
    }

    Animator* animator = nullptr;
    ProceduralRig* rig = nullptr;
};

}  // namespace

TEST_F(ProceduralRigTest, IdleBreathesWithoutSwinging) {
    // These start far outside the body's height of about 1, so the first sample replaces both.
    float minY = 10.0f, maxY = -10.0f;
    for (int i = 0; i < 180; ++i) {
        engine.Frame(kFrame);
        EXPECT_NEAR(SwingX(Limb("LegL")), 0.0f, 1e-4f);
        EXPECT_NEAR(SwingX(Limb("ArmR")), 0.0f, 1e-4f);
        minY = std::min(minY, Limb("Body")->transform()->localPosition().y);
        maxY = std::max(maxY, Limb("Body")->transform()->localPosition().y);
    }
    EXPECT_GT(maxY - minY, 0.01f);  // it moves, gently
    EXPECT_LT(maxY - minY, 0.05f);
}

TEST_F(ProceduralRigTest, WalkSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
    animator->SetBool("Walk", true);
    Frames(30);  // past the ease-in
    bool sawArmOpposite = false;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        const float leg = SwingX(Limb("LegL")), arm = SwingX(Limb("ArmL"));
        // Close to the crossing both angles are near zero and their signs say little, so the
        // comparison waits until the leg is clearly out.
        if (std::abs(leg) > 5.0f) {
            EXPECT_LT(leg * arm, 0.0f);
            sawArmOpposite = true;
        }
    }
    // Without this flag the test would pass even if the legs never swung beyond 5 degrees.
    EXPECT_TRUE(sawArmOpposite);
    const SwingStats walk = MeasureLegs(2.0f);
    // The angle is sampled once per frame and can miss the exact peak, hence the tolerance of 2
    // degrees.
    EXPECT_NEAR(walk.maxAngle, rig->walkSwing, 2.0f);
}

TEST_F(ProceduralRigTest, RunAndBlendAreFasterAndWider) {
    animator->SetBool("Walk", true);
    Frames(30);
    const SwingStats walk = MeasureLegs(3.0f);
    // Walk stays on, so Run has to win when both are set. The 30 frames that follow let the change
    // of pace finish before measuring.
    animator->SetBool("Run", true);
    Frames(30);
    const SwingStats run = MeasureLegs(3.0f);
    animator->SetFloat("Blend", 1.0f);
    const SwingStats fast = MeasureLegs(3.0f);

    EXPECT_GT(run.maxAngle, walk.maxAngle + 10.0f);
    EXPECT_GT(run.signChanges, walk.signChanges);
    EXPECT_GT(fast.maxAngle, run.maxAngle + 10.0f);
    EXPECT_GT(fast.signChanges, run.signChanges);
    // Running leans the body forward (+z).
    EXPECT_GT((Limb("Body")->transform()->localRotation() * glm::vec3(0, 1, 0)).z, 0.1f);
}

TEST_F(ProceduralRigTest, AnimatorSpeedScalesTimeAndZeroHoldsThePose) {
    animator->SetBool("Walk", true);
    // Twenty frames at double speed cover the same animation time as forty at normal speed.
    animator->speed = 2.0f;
    Frames(20);
    const float fastPose = SwingX(Limb("LegL"));

    // The same motion at normal speed takes twice as many frames.
    LoadScene(kHero);
    // The scene was loaded anew, so the pointers from SetUp belong to the earlier objects and the
    // animator is looked up again. The single frame before Walk is set repeats the one in SetUp,
    // so both runs start from the same phase.
    Animator* again = Object("Hero")->GetComponent<Animator>();
    engine.Frame(kFrame);
    again->SetBool("Walk", true);
    Frames(40);
    EXPECT_NEAR(SwingX(Limb("LegL")), fastPose, 0.05f);

    again->speed = 0.0f;
    const float held = SwingX(Limb("LegL"));
    Frames(15);
    // At speed 0 the pose has to freeze where it is in mid-swing and not fall back to rest.
    EXPECT_FLOAT_EQ(SwingX(Limb("LegL")), held);
}

TEST_F(ProceduralRigTest, CompleteRaisesArmsAndHopsThenSettles) {
    animator->SetBool("Walk", true);
    Frames(20);
    animator->SetTrigger("Complete");
    float highest = 0.0f;
    Frames(20);
    EXPECT_FALSE(animator->GetBool("Complete"));  // the rig consumed the trigger
    // An arm at rest points to y = -1. Above 0.5 it is within 60 degrees of straight up. The arms
    // also turn sideways here, so their direction is checked and not an angle about x.
    EXPECT_GT(HangDirection(Limb("ArmL")).y, 0.5f);  // up...
    EXPECT_LT(HangDirection(Limb("ArmL")).x, 0.0f);  // ...and out to the left
    EXPECT_GT(HangDirection(Limb("ArmR")).x, 0.0f);
    for (int i = 0; i < 40; ++i) {
        engine.Frame(kFrame);
        // The body rests at 1, so subtracting it leaves the height of the hop. The maximum over
        // many frames is kept because the body rises and falls within them.
        highest = std::max(highest, Limb("Body")->transform()->localPosition().y - 1.0f);
    }
    EXPECT_GT(highest, 0.5f * rig->jumpHeight);

    // This waits for the full cheer plus its blend out. The cast cuts off a part of a frame, and
    // the two extra frames make up for it.
    Frames(static_cast<int>((rig->cheerDuration + rig->transitionTime) / kFrame) + 2);
    EXPECT_FLOAT_EQ(rig->cheerWeight(), 0.0f);
    EXPECT_LT(HangDirection(Limb("ArmL")).y, 0.0f);
}

TEST_F(ProceduralRigTest, NestedLimbIsNotLiftedTwice) {
    animator->SetTrigger("Complete");
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        // Head is a child of Body and already rises with it during the hop. Lifting its local
        // position as well would raise it twice, so its local y must stay at 0.6 throughout.
        EXPECT_FLOAT_EQ(Limb("Body/Head")->transform()->localPosition().y, 0.6f);
    }
}

TEST_F(ProceduralRigTest, DisablingRestoresTheRestPose) {
    animator->SetBool("Run", true);
    Frames(25);
    // The leg has to be away from rest first, otherwise the checks below would hold without
    // anything being restored.
    ASSERT_GT(std::abs(SwingX(Limb("LegL"))), 1.0f);
    // The rest pose must be back when this call returns, as no frame runs before the checks. Exact
    // equality means the saved pose is written back, not approached by blending. The quaternion
    // below is given with w first, so it means no rotation.
    rig->SetEnabled(false);
    for (const char* name : {"Body", "ArmL", "LegL", "LegR"})
        EXPECT_EQ(Limb(name)->transform()->localRotation(), glm::quat(1, 0, 0, 0)) << name;
    EXPECT_EQ(Limb("Body")->transform()->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(Limb("LegL")->transform()->localPosition(), glm::vec3(-0.2f, 0.5f, 0));
}

TEST_F(ProceduralRigTest, UndeclaredParametersReadAsOffWithoutWarnings) {
    CaptureLogSink log;
    // This scene declares Walk alone, on by default, and has just one limb. The rig must cope with
    // missing parameters and missing limbs alike. The log is captured before the load so that
    // messages from start-up count too.
    LoadScene(R"({"objects": [{"name": "Hero", "components": [
        {"type": "Animator", "parameters": [{"name": "Walk", "type": "Bool", "default": true}]},
        {"type": "ProceduralRig"}], "children": [{"name": "LegL"}]}]})");
    Frames(40);
    EXPECT_GT(std::abs(SwingX(Object("Hero/LegL"))), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ProceduralRigTest, AHeldPoseIsTakenBackFromOtherCodeNextFrame) {
    animator->SetBool("Run", true);
    Frames(25);
    animator->speed = 0.0f;  // the same pose every frame from here
    Frames(2);
    struct Case {
        const char* limb;
        glm::vec3 position;
        glm::quat rotation;
    };
    // The cases disturb a direct limb, a nested one and the parent of that nested one. With w
    // first, the rotations are none, a half turn about y and a half turn about x, each unlike the
    // running pose.
    for (const Case& c : {Case{"LegL", {0, 0, 0}, {1, 0, 0, 0}}, Case{"Body/Head", {5, 5, 5}, {0, 0, 1, 0}},
                          Case{"Body", {0, 2, 0}, {0, 1, 0, 0}}}) {
        Transform* t = Limb(c.limb)->transform();
        const glm::vec3 position = t->localPosition();
        const glm::quat rotation = t->localRotation();
        t->SetLocalPosition(c.position);
        t->SetLocalRotation(c.rotation);
        // At speed 0 the pose to write equals the one written last frame. A rig that skipped
        // unchanged poses would leave the foreign values in place, so the comparison has to be
        // with the transform's actual state.
        engine.Frame(kFrame);
        EXPECT_EQ(t->localPosition(), position) << c.limb;
        EXPECT_EQ(t->localRotation(), rotation) << c.limb;
    }
}
