#pragma once
// A scripted input source for tests, scenario scripts and the built-in player. Each call pushes raw
// events into an InputState; call it before the frame that should see them. InputState holds a release
// back while its press is still new, so Tap and Key need no frame bookkeeping here.
#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace engine {

enum class PointerSource { Mouse, Touch };

class ScriptedInput {
public:
    // Mouse drives the left button; Touch drives one finger.
    explicit ScriptedInput(InputState& target, PointerSource source = PointerSource::Mouse, int fingerId = 0);

    void Press(float x, float y);
    // With the pointer up: the mouse hovers there; a finger only remembers it for the next Press.
    void MoveTo(float x, float y);
    // Lifts the pointer where it is.
    void Release();
    // Down in the coming frame, up in the one after.
    void Tap(float x, float y);

    // Down in the coming frame, up in the one after.
    void Key(engine::Key key);
    void HoldKey(engine::Key key);
    void ReleaseKey(engine::Key key);

    bool isPressed() const { return pressed_; }
    glm::vec2 position() const { return position_; }

private:
    void PushPointer(bool down);

    InputState* target_;
    PointerSource source_;
    int fingerId_;
    bool pressed_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace engine
