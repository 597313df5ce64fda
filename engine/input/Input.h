#pragma once
// Game-facing input: static reads of the current InputState (by default one process-wide instance,
// which the engine's frame advances). Tests and tools can point it at a state of their own.
#include "engine/input/InputState.h"

namespace engine {

class Input {
public:
    static bool GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button) { return Current().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
    static glm::vec2 mousePosition() { return Current().mousePosition(); }

    static int touchCount() { return Current().touchCount(); }
    static const Touch& GetTouch(int index) { return Current().GetTouch(index); }

    static bool GetKeyDown(Key key) { return Current().GetKeyDown(key); }
    static bool GetKey(Key key) { return Current().GetKey(key); }
    static bool GetKeyUp(Key key) { return Current().GetKeyUp(key); }

    // The primary pointer: the first touch, else the left mouse button.
    static bool pointerDown() { return Current().pointerDown(); }
    static bool pointerHeld() { return Current().pointerHeld(); }
    static bool pointerUp() { return Current().pointerUp(); }
    static glm::vec2 pointerPosition() { return Current().pointerPosition(); }

    static InputState& Current();
    // Not owned; nullptr goes back to the process-wide instance.
    static void SetCurrent(InputState* state);
    static InputState& Default();
};

}  // namespace engine
