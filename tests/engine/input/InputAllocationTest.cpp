// A frame of input allocates nothing once the buffers have settled. Counts global operator new calls made
// by this thread while counting is switched on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

namespace {
thread_local bool g_counting = false;
thread_local long g_allocations = 0;
}  // namespace

// GCC takes the malloc/free pairing below for a new/free mismatch once it inlines these.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
    g_allocations = 0;
    g_counting = true;
    int* volatile probe = new int(1);  // volatile: the compiler may not elide this pair
    delete probe;
    g_counting = false;
    ASSERT_EQ(g_allocations, 1);

    g_allocations = 0;
    g_counting = true;
    for (int frame = 20; frame < 1020; ++frame) BusyFrame(in, mouse, frame);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace engine
