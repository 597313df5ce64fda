#include "engine/input/Input.h"

namespace engine {
namespace {
InputState* g_current = nullptr;
}  // namespace

InputState& Input::Default() {
    static InputState state;
    return state;
}

InputState& Input::Current() { return g_current ? *g_current : Default(); }

void Input::SetCurrent(InputState* state) { g_current = state; }

}  // namespace engine
