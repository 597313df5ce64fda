/*
 * Makes each new system the current input until its destruction.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem(const InputBudget& budget) : InputState(budget) { Input::SetCurrent(this); }

InputSystem::~InputSystem() {
    // A later instance may be current by now; leave it.
    if (&Input::Current() == this) Input::SetCurrent(nullptr);
}

}  // namespace engine
