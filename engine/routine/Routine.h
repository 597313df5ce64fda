#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//     Routine Blink() {
//         for (;;) { Toggle(); co_await Seconds{0.5f}; }
//     }
//     StartRoutine(Blink());
//
// The body runs at once up to its first wait. `co_await Seconds{s}` resumes in the first frame in which at
// least s seconds of frame time have passed since the wait began (0 resumes next frame); `co_await NextFrame{}`
// resumes next frame. Pass parameters by value: references dangle after the first suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/base/BlockPool.h"

namespace engine {

class RoutineScheduler;

struct Seconds {
    float value;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint64_t id = 0;  // which run of the owner this is, so stale wake-ups are ignored
        bool finished = false;

        // Frames come from the block pool: a routine started again and again reuses the frame the last
        // one of its size left (frames above 1 KiB too, a few of each size being kept).
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::rethrow_exception(std::current_exception()); }

        struct WaitAwaiter {
            promise_type* promise;
            double seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(Seconds s) { return {this, static_cast<double>(s.value)}; }
        WaitAwaiter await_transform(NextFrame) { return {this, -1.0}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return handle_ != nullptr; }
    bool done() const { return !handle_ || handle_.promise().finished; }
    Handle handle() const { return handle_; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Identifies one started routine on its component; stopping a finished or stopped one does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
