// Animator parameters: defaults from data, typed get/set, one warning per misused name, triggers.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/DataError.h"
#include "engine/scene3d/Animator.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::Scene3dTest;

namespace {

// Hero declares a parameter of each type. Walk and Happy are both Bools, one with no default
// (reads as false) and one with true. Other has an empty list, so no name is known to it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hero", "components": [{"type": "Animator", "speed": 1.5, "parameters": [
      {"name": "Walk", "type": "Bool"},
      {"name": "Happy", "type": "Bool", "default": true},
      {"name": "Blend", "type": "Float", "default": 0.25},
      {"name": "Level", "type": "Int", "default": 3},
      {"name": "Complete", "type": "Trigger"}]}]},
  {"name": "Other", "components": [{"type": "Animator", "parameters": []}]}]})";

class AnimatorTest : public Scene3dTest {
protected:
    // Runs before each test and loads the scene afresh, so values set by one test never reach the
    // next.
    void SetUp() override { LoadScene(kScene); }
    Animator* Hero() { return Object("Hero")->GetComponent<Animator>(); }
};

}  // namespace

TEST_F(AnimatorTest, DataDeclaresParametersWithTheirDefaults) {
    Animator* a = Hero();
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_TRUE(a->GetBool("Happy"));  // "default": true reads as a bool
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
    EXPECT_EQ(a->GetInteger("Level"), 3);
    EXPECT_FALSE(a->GetBool("Complete"));
}

TEST_F(AnimatorTest, ValuesPersistAcrossFramesAndResetToDefaults) {
    Animator* a = Hero();
    a->SetBool("Walk", true);
    a->SetFloat("Blend", 0.8f);
    a->SetInteger("Level", -2);
    Frames(3);
    EXPECT_TRUE(a->GetBool("Walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.8f);
    EXPECT_EQ(a->GetInteger("Level"), -2);
    a->ResetParameters();
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
    EXPECT_EQ(a->GetInteger("Level"), 3);
}

TEST_F(AnimatorTest, UnknownNameWarnsOncePerNamePerAnimator) {
    CaptureLogSink log;
    Animator* hero = Hero();
    Animator* other = Object("Other")->GetComponent<Animator>();
    // Thirty frames with two misuses by hero and one by other. Writing and reading the same
    // unknown name share one warning, so the total is one for hero and one for other.
    for (int frame = 0; frame < 30; ++frame) {
        hero->SetBool("Jump", true);
        EXPECT_FALSE(hero->GetBool("Jump"));  // nothing was declared, nothing was stored
        other->SetBool("Jump", true);
        engine.Frame(scene3d_test::kFrame);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Jump\""), 2);  // once for each animator
    // Counting without a text filter shows that the loop raised no warnings besides those two.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A second unknown name on the same animator still gets its own warning: the memory is per
    // name, not a single flag per animator.
    hero->GetFloat("Speed");
    hero->GetFloat("Speed");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Speed\""), 1);
}

TEST_F(AnimatorTest, WrongTypeWarnsOnceAndLeavesTheValue) {
    CaptureLogSink log;
    Animator* a = Hero();
    // Five wrong writes give one warning. Had 1.0 been stored, Walk would read as true below.
    for (int i = 0; i < 5; ++i) a->SetFloat("Walk", 1.0f);
    EXPECT_FALSE(a->GetBool("Walk"));
    // Reading with the wrong type yields 0 and leaves the stored 0.25 as it was.
    EXPECT_EQ(a->GetInteger("Blend"), 0);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Walk\", which is a Bool"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Blend\", which is a Float"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    Animator* a = Hero();
    a->SetTrigger("Complete");
    // Passing frames do not clear a trigger, and neither does reading it with GetBool.
    // ConsumeTrigger returns true and clears it, so the second call returns false.
    Frames(2);
    EXPECT_TRUE(a->GetBool("Complete"));
    EXPECT_TRUE(a->ConsumeTrigger("Complete"));
    EXPECT_FALSE(a->ConsumeTrigger("Complete"));
    a->SetTrigger("Complete");
    // ResetTrigger clears it as well, without reporting whether it was set.
    a->ResetTrigger("Complete");
    EXPECT_FALSE(a->GetBool("Complete"));
}

TEST_F(AnimatorTest, ParametersAddedInCodeJoinTheDeclaredOnes) {
    CaptureLogSink log;
    // The scene already gave Other an animator, so this adds another one, and the rest of the test
    // works on the new one.
    Animator* a = Object("Other")->AddComponent<Animator>();
    // Defaults are passed as floats whatever the type: 1.0 reads as true for a Bool, and 2.0 below
    // reads as 2 for an Int.
    a->AddParameter("Run", AnimatorParameterType::Bool, 1.0f);
    // This entry bypasses AddParameter, so lookups must also find names that were put into the
    // public list directly.
    a->parameters.push_back({"Lane", AnimatorParameterType::Int, {2.0f}});  // straight into the list
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger("Lane"), 2);
    // Declaring a name again is refused even with another type: Run stays a Bool and keeps its
    // value of true.
    a->AddParameter("Run", AnimatorParameterType::Float);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "already declared"));
    EXPECT_TRUE(a->GetBool("Run"));
}

TEST_F(AnimatorTest, BadParameterTypeInDataNamesTheValue) {
    // The inner catch checks the message and rethrows, because EXPECT_THROW can only see an
    // exception that leaves the block.
    EXPECT_THROW(
        {
            try {
                LoadScene(R"({"objects": [{"name": "X", "components": [{"type": "Animator",
                    "parameters": [{"name": "Walk", "type": "Boolean"}]}]}]})");
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find("Boolean"), std::string::npos) << e.what();
                throw;
            }
        },
        DataError);
}
