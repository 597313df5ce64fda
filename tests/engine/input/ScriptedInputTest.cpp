// The scripted source, through the InputState it feeds.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// The parameter selects the device that the script feeds, so the same pointer expectations must
// hold for mouse and touch.
class ScriptedInputTest : public testing::TestWithParam<PointerSource> {};

TEST_P(ScriptedInputTest, TapIsDownOneFrameAndUpTheNext) {
    InputState in;
    ScriptedInput script(in, GetParam());
    // One call queues both the press and the release. InputState holds the release back, which is
    // why a tap needs two frames to play out.
    script.Tap(120, 340);
    in.BeginFrame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(120, 340));
    in.BeginFrame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    in.BeginFrame();
    EXPECT_FALSE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
}

TEST_P(ScriptedInputTest, PressDragRelease) {
    InputState in;
    ScriptedInput script(in, GetParam());
    script.Press(10, 10);
    in.BeginFrame();
    EXPECT_TRUE(in.pointerDown());
    script.MoveTo(50, 10);
    in.BeginFrame();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 10));
    script.Release();
    in.BeginFrame();
    EXPECT_TRUE(in.pointerUp());
    // Release takes no position and lifts where the last MoveTo left the pointer.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 10));
    EXPECT_FALSE(script.isPressed());
}

// The lambda names the instances Mouse and Touch, so a failure tells the device instead of an
// index.
INSTANTIATE_TEST_SUITE_P(BothSources, ScriptedInputTest,
                         testing::Values(PointerSource::Mouse, PointerSource::Touch),
                         [](const testing::TestParamInfo<PointerSource>& info) {
                             return info.param == PointerSource::Mouse ? "Mouse" : "Touch";
                         });

TEST(ScriptedInputKeysTest, KeyIsDownForOneFrame) {
    InputState in;
    ScriptedInput script(in);
    script.Key(Key::V);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::V));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::V));
    EXPECT_TRUE(in.GetKeyUp(Key::V));

    script.HoldKey(Key::Space);
    in.BeginFrame();
    // The second frame gets past the down edge and shows that the key stays held without further
    // calls.
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space));
    script.ReleaseKey(Key::Space);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
}

TEST(ScriptedInputKeysTest, OutOfOrderCallsWarnAndChangeNothing) {
    InputState in;
    ScriptedInput script(in, PointerSource::Touch);
    CaptureLogSink logs;
    script.Release();
    script.Press(1, 1);
    script.Press(2, 2);
    script.Tap(3, 3);
    in.BeginFrame();
    // The three warnings are for Release with nothing pressed, Press while pressed, and Tap while
    // pressed. Only the first Press gets through, so the touch sits at (1, 1).
    EXPECT_EQ(logs.Count(LogLevel::Warning, "ScriptedInput"), 3);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(1, 1));
}

TEST(ScriptedInputKeysTest, HoveringMouseMovesTheMousePosition) {
    InputState in;
    ScriptedInput mouse(in);
    // An unpressed mouse still passes its moves on, while an unpressed finger below only remembers
    // the position and creates no touch.
    mouse.MoveTo(7, 8);
    in.BeginFrame();
    EXPECT_EQ(in.mousePosition(), glm::vec2(7, 8));
    EXPECT_FALSE(in.pointerHeld());

    // A finger in the air touches nothing; the next Press lands where it was moved.
    InputState touchIn;
    ScriptedInput finger(touchIn, PointerSource::Touch);
    finger.MoveTo(7, 8);
    touchIn.BeginFrame();
    EXPECT_EQ(touchIn.touchCount(), 0);
    // position() returns what MoveTo stored, although InputState has seen no event from this
    // finger yet.
    finger.Press(finger.position().x, finger.position().y);
    touchIn.BeginFrame();
    EXPECT_EQ(touchIn.pointerPosition(), glm::vec2(7, 8));
}

}  // namespace
}  // namespace engine
