// A frame of input allocates nothing once the buffers have settled.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// One frame of busy input: two fingers, mouse moves, a key and taps whose releases are held back.
void BusyFrame(InputState& in, ScriptedInput& mouse, int frame) {
    const float x = static_cast<float>(frame % 100);
    in.PushTouch(1, frame % 4 == 0 ? TouchPhase::Began : TouchPhase::Moved, x, 10);
    in.PushTouch(2, TouchPhase::Moved, 10, x);
    if (frame % 4 == 3) in.PushTouch(1, TouchPhase::Ended, x, 10);
    if (frame % 2 == 0) mouse.Tap(x, x);  // a tap takes two frames to show
    for (int i = 0; i < 20; ++i) in.PushMouseMove(x + i, x);
    in.PushKey(Key::Space, frame % 2 == 0);
    in.BeginFrame();
}

TEST(InputAllocationTest, SteadyStateFramesDoNotAllocate) {
    InputState in;
    ScriptedInput mouse(in);
    for (int frame = 0; frame < 20; ++frame) BusyFrame(in, mouse, frame);

    // The counter sees allocations at all.
    testing_support::StartCountingAllocations();
    int* volatile probe = new int(1);  // volatile: the compiler may not elide this pair
    delete probe;
    ASSERT_EQ(testing_support::StopCountingAllocations(), 1);

    testing_support::StartCountingAllocations();
    for (int frame = 20; frame < 1020; ++frame) BusyFrame(in, mouse, frame);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace engine
