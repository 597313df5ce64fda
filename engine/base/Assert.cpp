/*
 * Passes a failed assertion to the installed handler first; a handler that throws skips the abort,
 * while one that returns still ends in it.
 */
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
AssertHandler gHandler = nullptr;
}

void SetAssertHandler(AssertHandler handler) { gHandler = handler; }

void AssertFailed(const char* expr, const char* message, const char* file, int line) {
    if (gHandler) gHandler(expr, message, file, line);
    std::fprintf(stderr, "Assertion failed: %s (%s) at %s:%d\n", expr, message, file, line);
    std::abort();
}

}  // namespace engine
