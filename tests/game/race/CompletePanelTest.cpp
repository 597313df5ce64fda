// The result panel's lines and its single back-button listener; the title and spin decorations.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/race/CompletePanel.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using engine::GameObject;
using feeding_test::Counter;
using feeding_test::FeedingTest;

namespace {

// Shows a hidden result panel with different run values and presses its button, then steps title
// and coin scenes frame by frame and measures where the objects end up. The panel fixture loads
// its scene inactive, so SetActive(true) in a test is a showing and reads whatever the shared run
// info holds at that moment. Run values therefore have to be set first. The decoration tests share
// no scene: they load their own and compare poses after counted frames, 60 to the second.
class CompletePanelTest : public FeedingTest {
protected:
    void SetUp() override {
        LoadScene(R"({"name": "Complete", "rect": {}, "active": false, "components": [{"type": "CompletePanel",
                "runDistance": {"ref": "Complete/Distance"}, "getMoney": {"ref": "Complete/Money"},
                "backBtn": {"ref": "Complete/Back"}}],
             "children": [{"name": "Distance", "rect": {}, "components": [{"type": "Text"}]},
                          {"name": "Money", "rect": {}, "components": [{"type": "Text"}]},
                          {"name": "Back", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        Frames(1);
        Events()->OnClickReturn.AddListener(&returns, &Counter::Hit);
    }
    // The event was given a pointer to the member returns, so the listener has to go before the
    // fixture is destroyed.
    void TearDown() override { Events()->OnClickReturn.RemoveListener(&returns, &Counter::Hit); }

    GameObject* Panel() { return Object("Complete"); }
    std::string Line(const char* name) { return Object(std::string("Complete/") + name)->GetComponent<engine::Text>()->text(); }
    engine::Button* Back() { return Object("Complete/Back")->GetComponent<engine::Button>(); }

    Counter returns;
};

TEST_F(CompletePanelTest, EachShowingReadsTheRunAndTheButtonNeverHasTwoListeners) {
    // Both values are in place before the panel is shown, and no frame runs between the showing
    // and the checks, so activation itself has to fill in the lines and add the button listener.
    Info()->SetRunDistance(12.7f);
    Info()->SetCurGetMoney(0);
    Panel()->SetActive(true);
    EXPECT_EQ(Line("Distance"), "<sprite=0>12.7m");
    EXPECT_EQ(Line("Money"), "<sprite=0>0") << "a run without payout";
    EXPECT_EQ(Back()->onClick.listenerCount(), 1);

    Back()->Click();
    EXPECT_EQ(returns.count, 1);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Back()->onClick.listenerCount(), 0);

    // A later run: the panel shows it.
    Info()->SetRunDistance(1530.0f);
    Info()->SetCurGetMoney(765);
    Panel()->SetActive(true);
    EXPECT_EQ(Line("Distance"), "<sprite=0>1.53Km");
    EXPECT_EQ(Line("Money"), "<sprite=0>765");
    EXPECT_EQ(Back()->onClick.listenerCount(), 1);
    Back()->Click();
    // A listener left over from the first showing would have counted the second press twice and
    // made this 3.
    EXPECT_EQ(returns.count, 2) << "one return per press";
}

class DecorationTest : public FeedingTest {};

TEST_F(DecorationTest, ARockingTitleTurnsItsFirstChildToMinusTwentyFiveAndBackEverySecond) {
    LoadScene(R"({"name": "Title", "components": [{"type": "TitleAnima", "rotate": true}],
                 "children": [{"name": "Badge"}, {"name": "Other"}]})");
    // One frame gets the component going and the other 60 are the full second of the turn.
    Frames(61);
    // Euler angles may come back as 335 instead of -25. DeltaAngle takes the shortest way round,
    // so both readings give a difference of 0.
    EXPECT_NEAR(engine::DeltaAngle(Object("Title/Badge")->transform()->localEulerAngles().z, -25.0f), 0.0f, 0.5f);
    // Half of the one-second way back: at an even pace 25 degrees have shrunk to 12.5.
    Frames(30);
    EXPECT_NEAR(engine::DeltaAngle(Object("Title/Badge")->transform()->localEulerAngles().z, -12.5f), 0.0f, 0.6f);
    Frames(30);
    EXPECT_NEAR(engine::DeltaAngle(Object("Title/Badge")->transform()->localEulerAngles().z, 0.0f), 0.0f, 0.5f);
    EXPECT_EQ(Object("Title/Other")->transform()->localRotation(), glm::quat(1, 0, 0, 0)) << "only child 0";
}

TEST_F(DecorationTest, ABobbingTitleLiftsEachChildByTwoTenthsEachTwoTenthsOfASecondBehindTheOneBefore) {
    LoadScene(R"({"name": "Title", "components": [{"type": "TitleAnima"}],
                 "children": [{"name": "A", "transform": {"position": [0, 1, 0]}},
                              {"name": "B", "transform": {"position": [1, 1, 0]}},
                              {"name": "C", "transform": {"position": [2, 1, 0]}}]})");
    Frames(1);  // A starts now, B 0.2 s later, C 0.4 s later
    Frames(60);
    EXPECT_NEAR(Object("Title/A")->transform()->localPosition().y, 1.2f, 0.01f);
    // B has been rising for 0.8 s at 0.2 units per second, so it stands at 1.16, and C after 0.6 s
    // at 1.12.
    EXPECT_NEAR(Object("Title/B")->transform()->localPosition().y, 1.2f - 0.2f * 0.2f, 0.01f);
    EXPECT_NEAR(Object("Title/C")->transform()->localPosition().y, 1.2f - 0.4f * 0.2f, 0.01f);
    Frames(60);  // and back down
    EXPECT_NEAR(Object("Title/A")->transform()->localPosition().y, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(Object("Title/C")->transform()->localPosition().x, 2.0f);

    // A title without children: nothing moves and nothing fails.
    LoadScene(R"({"name": "Empty", "components": [{"type": "TitleAnima"}]})");
    Frames(30);
    EXPECT_EQ(Object("Empty")->transform()->position(), glm::vec3(0));
}

TEST_F(DecorationTest, ASpinTurnsFiftyDegreesASecondAboutTheObjectsOwnUpAxis) {
    LoadScene(R"({"name": "Coin", "transform": {"euler": [90, 0, 0]}, "components": [{"type": "ItemRotate"}]})");
    // Read before any frame runs, as the reference for the axis. A spin about world y would carry
    // this tilted up vector away, while a spin about the object's own up leaves it alone.
    const glm::vec3 up = Object("Coin")->transform()->up();
    Frames(60);
    engine::Transform* t = Object("Coin")->transform();
    EXPECT_NEAR(glm::distance(t->up(), up), 0.0f, 1e-4f) << "it turns about its own up";
    // Tilted 90 degrees about x, its up lies along world z, so its forward turns in the x-y plane.
    EXPECT_NEAR(engine::Angle(t->forward(), glm::vec3(0, -1, 0)), 50.0f, 1.0f);
}

}  // namespace
