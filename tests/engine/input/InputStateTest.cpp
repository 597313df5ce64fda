// Raw events into per-frame state: edges, same-frame press and release, touches, keys, the primary pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// "D" went down, "H" held, "U" went up, "-" nothing.
std::string Edges(bool down, bool held, bool up) {
    std::string s;
    // A press frame counts as held too, so it reads "DH"; a plain "H" means the press came in an
    // earlier frame.
    if (down) s += 'D';
    if (held) s += 'H';
    if (up) s += 'U';
    // The dash keeps an idle field visible where tests join several into one string, as in "-/DH".
    return s.empty() ? "-" : s;
}

std::string Mouse(const InputState& in) {
    return Edges(in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0));
}
std::string Pointer(const InputState& in) { return Edges(in.pointerDown(), in.pointerHeld(), in.pointerUp()); }
std::string KeyEdges(const InputState& in, Key k) { return Edges(in.GetKeyDown(k), in.GetKey(k), in.GetKeyUp(k)); }

// The switch has no default, so a compiler can warn when a phase is added without a name; the last
// return covers values outside the listed ones.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
    }
    return "?";
}

// Runs one frame per entry: pushes the entry's events, begins the frame, records what `read` reports.
template <typename Read>
std::vector<std::string> RunFrames(InputState& in, const std::vector<std::function<void()>>& pushes, Read read) {
    std::vector<std::string> seen;
    for (const auto& push : pushes) {
        // An empty std::function, written as nullptr in the tests, stands for a frame without new
        // events. The frame is still begun and recorded, so the result has one string per entry.
        if (push) push();
        // Pushed events only show once a frame begins, so the order must be push, begin, read.
        in.BeginFrame();
        seen.push_back(read(in));
    }
    return seen;
}

using Strings = std::vector<std::string>;

TEST(InputStateTest, MouseDownHeldUpOverFrames) {
    InputState in;
    Strings seen = RunFrames(in,
                             {nullptr, [&] { in.PushMouseButton(0, true, 10, 20); }, nullptr, nullptr,
                              [&] { in.PushMouseButton(0, false, 12, 22); }, nullptr},
                             Mouse);
    EXPECT_EQ(seen, (Strings{"-", "DH", "H", "H", "U", "-"}));
    // Button events carry a position of their own: no move was pushed, yet the pointer ends where
    // the release happened.
    EXPECT_EQ(in.mousePosition(), glm::vec2(12, 22));
}

TEST(InputStateTest, EventsPushedAfterBeginFrameWaitForTheNextFrame) {
    InputState in;
    // This frame begins with an empty queue, so the press pushed after it stays unseen until the
    // second BeginFrame.
    in.BeginFrame();
    in.PushMouseButton(0, true, 1, 1);
    EXPECT_FALSE(in.GetMouseButton(0));
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
}

TEST(InputStateTest, PressAndReleaseInOneFrameIsNotLost) {
    InputState in;
    Strings seen = RunFrames(in,
                             {[&] {
                                  // Queue order decides what each frame shows. The move to 6
                                  // stands ahead of the release and is applied in the press frame,
                                  // so that frame reads 6 rather than 5; the release at 7 waits.
                                  in.PushMouseButton(0, true, 5, 5);
                                  in.PushMouseMove(6, 6);
                                  in.PushMouseButton(0, false, 7, 7);
                              },
                              nullptr, nullptr},
                             [](const InputState& s) {
                                 return Mouse(s) + "@" + std::to_string(int(s.mousePosition().x));
                             });
    // The press frame shows the press position; the release and everything after it come a frame later.
    EXPECT_EQ(seen, (Strings{"DH@6", "U@7", "-@7"}));
}

TEST(InputStateTest, SeveralTapsInOneFrameSpreadOverFrames) {
    InputState in;
    Strings seen = RunFrames(in,
                             {[&] {
                                  // Four changes of one button at one change per frame take four
                                  // frames; the fifth shows that nothing is left over.
                                  for (int i = 0; i < 2; ++i) {
                                      in.PushMouseButton(0, true, 0, 0);
                                      in.PushMouseButton(0, false, 0, 0);
                                  }
                              },
                              nullptr, nullptr, nullptr, nullptr},
                             Mouse);
    EXPECT_EQ(seen, (Strings{"DH", "U", "DH", "U", "-"}));
}

TEST(InputStateTest, ManyMovesBehindAHeldBackReleaseCollapse) {
    // Room for the burst below: the warning this test looks for is the input's own, not the budget's.
    InputBudget room;
    // The press, the release and 1000 moves make 1002 events, which fit into 1024.
    room.events.count = 1024;
    InputState in(room);
    CaptureLogSink logs;
    in.PushMouseButton(0, true, 0, 0);
    in.PushMouseButton(0, false, 0, 0);
    for (int i = 1; i <= 1000; ++i) in.PushMouseMove(static_cast<float>(i), 0);
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "DH");
    // The moves stand behind the held-back release, so the press frame must not show any of them
    // yet.
    EXPECT_EQ(in.mousePosition(), glm::vec2(0, 0));
    in.BeginFrame();
    EXPECT_EQ(Mouse(in), "U");
    // The second frame applies the release and all 1000 moves together, and only the last position
    // remains.
    EXPECT_EQ(in.mousePosition(), glm::vec2(1000, 0));
    EXPECT_TRUE(logs.lines.empty());
}

TEST(InputStateTest, PressesFasterThanFramesAreCollapsedWithAWarning) {
    InputState in;
    CaptureLogSink logs;
    int downs = 0;
    // Two changes per frame can only show one per frame: the backlog grows until it is applied at once.
    for (int frame = 0; frame < 400; ++frame) {
        in.PushKey(Key::Space, true);
        in.PushKey(Key::Space, false);
        in.BeginFrame();
        downs += in.GetKeyDown(Key::Space);
    }
    EXPECT_GE(logs.Count(LogLevel::Warning, "faster than frames"), 1);
    // One change per frame gives a press in every second frame, 200 out of 400 if nothing were
    // collapsed. The lower bound leaves room for presses swallowed when the backlog is applied at
    // once.
    EXPECT_GT(downs, 100);
    // Once the flood stops the key settles released within a bounded number of frames.
    for (int frame = 0; frame <= InputState::kMaxWaiting; ++frame) in.BeginFrame();
    EXPECT_EQ(KeyEdges(in, Key::Space), "-");
}

TEST(InputStateTest, ReleaseAndPressAgainInOneFrameShowsBoth) {
    InputState in;
    in.PushMouseButton(0, true, 0, 0);
    in.BeginFrame();
    Strings seen = RunFrames(in,
                             {[&] {
                                  in.PushMouseButton(0, false, 0, 0);
                                  in.PushMouseButton(0, true, 0, 0);
                              },
                              nullptr},
                             Mouse);
    // Releasing a held button is already its one change for the frame, so the new press waits and
    // both edges can be seen.
    EXPECT_EQ(seen, (Strings{"U", "DH"}));
}

TEST(InputStateTest, AHeldBackMouseEventDoesNotDelayOtherDevices) {
    InputState in;
    in.PushMouseButton(0, true, 0, 0);
    in.PushMouseButton(0, false, 0, 0);
    in.PushKey(Key::Space, true);
    in.PushMouseButton(1, true, 0, 0);  // after the held-back release: waits with it
    in.BeginFrame();
    // The key was pushed after the release that is held back, but order is only kept within a
    // device, so it shows at once.
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // Button 1 has no earlier change of its own; it waits because mouse events keep their order
    // among themselves.
    EXPECT_FALSE(in.GetMouseButton(1));
    in.BeginFrame();
    // One change each for two different buttons fits into a single frame.
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetMouseButtonDown(1));
}

TEST(InputStateTest, RepeatedPressWhileHeldIsIgnored) {
    InputState in;
    in.PushKey(Key::A, true);
    in.BeginFrame();
    in.PushKey(Key::A, true);  // key repeat
    in.BeginFrame();
    // A repeat taken as a new press would read "DH" here and trigger whatever acts on the down
    // edge a second time.
    EXPECT_EQ(KeyEdges(in, Key::A), "H");
}

TEST(InputStateTest, KeyDownReportsOneFrameOnly) {
    InputState in;
    Strings seen = RunFrames(in,
                             {[&] { in.PushKey(Key::V, true); }, nullptr, nullptr,
                              [&] { in.PushKey(Key::V, false); }, nullptr,
                              [&] {
                                  in.PushKey(Key::Escape, true);
                                  in.PushKey(Key::Escape, false);
                              },
                              nullptr},
                             [](const InputState& s) { return KeyEdges(s, Key::V) + "/" + KeyEdges(s, Key::Escape); });
    // Seven entries give seven frames. Escape goes down and up within the sixth, so its release
    // needs the seventh, while the field for V stays idle.
    EXPECT_EQ(seen, (Strings{"DH/-", "H/-", "H/-", "U/-", "-/-", "-/DH", "-/U"}));
}

TEST(InputStateTest, TouchPhasesOverFrames) {
    InputState in;
    Strings seen = RunFrames(in,
                             {[&] { in.PushTouch(3, TouchPhase::Began, 10, 10); },
                              [&] {
                                  // Moves within one frame merge, and the delta runs from the last
                                  // frame's position: 20 - 10 = 10, not the 5 of the last step.
                                  in.PushTouch(3, TouchPhase::Moved, 15, 10);
                                  in.PushTouch(3, TouchPhase::Moved, 20, 12);
                              },
                              nullptr, [&] { in.PushTouch(3, TouchPhase::Stationary, 20, 12); },
                              [&] { in.PushTouch(3, TouchPhase::Ended, 21, 12); }, nullptr},
                             [](const InputState& s) {
                                 // Reading touch 0 when there is none logs an error, so the count
                                 // is checked first.
                                 if (s.touchCount() == 0) return std::string("none");
                                 const Touch& t = s.GetTouch(0);
                                 return std::string(PhaseName(t.phase)) + " " + std::to_string(int(t.position.x)) +
                                        " d" + std::to_string(int(t.deltaPosition.x));
                             });
    // A finger without events turns Stationary by itself. The lifting frame still lists the touch
    // and carries its last motion, 21 - 20 = 1; the touch is gone one frame later.
    EXPECT_EQ(seen, (Strings{"Began 10 d0", "Moved 20 d10", "Stationary 20 d0", "Stationary 20 d0",
                             "Ended 21 d1", "none"}));
}

TEST(InputStateTest, TouchBeganAndEndedInOneFrameLastsTwoFrames) {
    InputState in;
    in.PushTouch(0, TouchPhase::Began, 10, 10);
    in.PushTouch(0, TouchPhase::Moved, 30, 10);
    in.PushTouch(0, TouchPhase::Ended, 40, 10);
    Strings seen = RunFrames(in, {nullptr, nullptr, nullptr}, [](const InputState& s) {
        return Pointer(s) + "@" + std::to_string(int(s.pointerPosition().x)) + " n" + std::to_string(s.touchCount());
    });
    // The move to 30 comes before the lift and shows in the press frame; the lift at 40 waits a
    // frame. With no touch left, the position is the mouse's, which never moved from 0.
    EXPECT_EQ(seen, (Strings{"DH@30 n1", "U@40 n1", "-@0 n0"}));
}

TEST(InputStateTest, FingersKeepTheirOrderAndOnlyTheFirstIsThePointer) {
    InputState in;
    in.PushTouch(7, TouchPhase::Began, 100, 100);
    in.BeginFrame();
    in.PushTouch(2, TouchPhase::Began, 200, 200);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // Touches are listed in the order they arrived, not by id: finger 7 stays ahead of finger 2.
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Pointer(in), "H");  // a second finger is no new pointer press
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));

    in.PushTouch(7, TouchPhase::Ended, 100, 100);
    in.BeginFrame();
    EXPECT_EQ(Pointer(in), "U");
    in.BeginFrame();
    // The remaining finger becomes the first touch, still held, without a new press.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(Pointer(in), "H");
    // The pointer jumps from 100 to 200 without a down edge, so code that follows a drag by
    // position alone sees a leap here.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(200, 200));
}

TEST(InputStateTest, TouchTakesPrecedenceOverMouse) {
    InputState in;
    // This button is never released in the test, so any later "U" can only come from the touch.
    in.PushMouseButton(0, true, 1, 1);
    in.BeginFrame();
    EXPECT_EQ(Pointer(in), "DH");

    in.PushTouch(0, TouchPhase::Began, 50, 60);
    in.BeginFrame();
    // The pointer was already held by the mouse, yet the finger taking over counts as a new press.
    EXPECT_EQ(Pointer(in), "DH");
    EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 60));

    in.PushTouch(0, TouchPhase::Ended, 50, 60);
    in.BeginFrame();
    EXPECT_EQ(Pointer(in), "U");  // the touch lifted, though the mouse is still down
    in.BeginFrame();
    // The mouse takes over again as held, without a second down edge, because its button never
    // went up.
    EXPECT_EQ(Pointer(in), "H");  // back to the mouse
    EXPECT_EQ(in.pointerPosition(), glm::vec2(1, 1));
}

TEST(InputStateTest, UnusualTouchSequences) {
    InputState in;
    CaptureLogSink logs;
    in.PushTouch(4, TouchPhase::Ended, 0, 0);  // never began
    in.PushTouch(5, TouchPhase::Moved, 9, 9);  // missed its Began
    in.BeginFrame();
    // The end of an unknown finger adds nothing, while a move of an unknown finger starts a touch,
    // so one is listed.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 5);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

    // Lifted and put down again with the same id in one frame: the new touch starts next frame.
    in.PushTouch(5, TouchPhase::Ended, 9, 9);
    in.PushTouch(5, TouchPhase::Began, 30, 30);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(30, 30));
    // These sequences are tolerated in silence, unlike the misuse in the next test, which logs
    // errors.
    EXPECT_TRUE(logs.lines.empty());
}

TEST(InputStateTest, MisuseLogsAndReadsAsNothing) {
    InputState in;
    CaptureLogSink logs;
    in.PushMouseButton(5, true, 0, 0);
    in.PushKey(Key::None, true);
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButton(-1));
    EXPECT_FALSE(in.GetKey(Key::None));
    const Touch& t = in.GetTouch(0);
    // GetTouch returns a reference even when the index is out of range; a finger id of -1 marks
    // that there is no touch.
    EXPECT_EQ(t.fingerId, -1);
    // Two calls name a bad button, the push of 5 and the read of -1, and each logs once.
    EXPECT_EQ(logs.Count(LogLevel::Error, "mouse button"), 2);
    EXPECT_EQ(logs.Count(LogLevel::Error, "not a key"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "touch 0 out of range"), 1);
}

TEST(InputStateTest, ResetForgetsHeldStateAndQueuedEvents) {
    InputState in;
    in.PushMouseButton(0, true, 0, 0);
    in.PushMouseButton(0, false, 0, 0);  // held back for the next frame
    in.PushTouch(1, TouchPhase::Began, 0, 0);
    in.BeginFrame();
    in.PushKey(Key::Q, true);
    // At this point a button is held with its release still queued, a touch is down and a key
    // press waits. Dropping only the queue would leave the button held with nothing to release it.
    in.Reset();
    in.BeginFrame();
    // The dash rather than "U" shows that a reset forgets the press without reporting a release
    // edge.
    EXPECT_EQ(Mouse(in), "-");
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(KeyEdges(in, Key::Q), "-");
}

TEST(InputFacadeTest, ReadsTheCurrentState) {
    InputState mine;
    Input::SetCurrent(&mine);
    mine.PushKey(Key::Return, true);
    mine.PushTouch(0, TouchPhase::Began, 3, 4);
    mine.BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(3, 4));

    // A null pointer puts the default state back, and it also lets go of `mine` before that local
    // goes out of scope.
    Input::SetCurrent(nullptr);
    EXPECT_EQ(&Input::Current(), &Input::Default());
    // Return is still down in `mine`, so reading false proves that the facade now looks at a
    // separate state.
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
}

}  // namespace
}  // namespace engine
