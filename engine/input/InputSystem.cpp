/*
 * Construction makes a system Input's current one; destruction clears it only if still current.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() { Input::SetCurrent(this); }

InputSystem::~InputSystem() {
    if (&Input::Current() == this) Input::SetCurrent(nullptr);
}

}  // namespace engine
