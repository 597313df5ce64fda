#pragma once
// Waits for another thread (an audio device, a child process) to make a condition true: returns as soon as
// it holds, or false after the limit. The limit is generous so that sanitizer builds on a busy machine
// pass; a passing run ends as early as the condition allows.
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace testing_support
