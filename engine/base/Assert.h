#pragma once
// ENGINE_ASSERT for programming errors. The handler can be replaced (tests turn it into a throw).
namespace engine {
using AssertHandler = void (*)(const char* expr, const char* message, const char* file, int line);
void SetAssertHandler(AssertHandler handler);  // nullptr restores the default (log and abort)
[[noreturn]] void AssertFailed(const char* expr, const char* message, const char* file, int line);
}  // namespace engine

#define ENGINE_ASSERT(cond, msg) \
    do { if (!(cond)) ::engine::AssertFailed(#cond, msg, __FILE__, __LINE__); } while (0)
