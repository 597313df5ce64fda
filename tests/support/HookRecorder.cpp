/*
 * Turns each engine hook into one line of a list shared by all instances, so tests can compare
 * hook order across objects.
 */
#include "tests/support/HookRecorder.h"

#include <cstring>

#include "engine/core/Describe.h"

namespace testing_support {

ENGINE_DEFINE_TYPE(HookRecorder)

void HookRecorder::Describe(engine::Fields& f) {
    f.Field("label", &HookRecorder::label);
    f.Field("recordFrames", &HookRecorder::recordFrames);
}

void HookRecorder::Record(const char* hook) {
    const bool frameHook = !std::strcmp(hook, "FixedUpdate") || !std::strcmp(hook, "Update") || !std::strcmp(hook, "LateUpdate");
    if (frameHook && !recordFrames) return;
    // With an empty label, an object named Door gives "Door.Awake".
    HookLog::Lines().push_back((label.empty() ? name() : label) + "." + hook);
}

}  // namespace testing_support
