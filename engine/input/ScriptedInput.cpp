/*
 * Turns scripted gestures into raw events for the target, as the left mouse button or as one
 * finger. pressed_ follows what has been pushed, not what a frame has applied, so a second Tap may
 * follow at once. A Press or Release out of turn is logged and pushes nothing. Keys have no such
 * state here: a HoldKey lasts until its ReleaseKey or a reset of the target.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/base/Log.h"

namespace engine {

ScriptedInput::ScriptedInput(InputState& target, PointerSource source, int fingerId)
    : target_(&target), source_(source), fingerId_(fingerId) {}

void ScriptedInput::Press(float x, float y) {
    if (pressed_) {
        Log::Warning("ScriptedInput: Press while already pressed; ignored");
        return;
    }
    // Set before PushPointer, which sends position_ with the event; Release relies on the same
    // field to lift at the last MoveTo.
    position_ = {x, y};
    PushPointer(true);
}

void ScriptedInput::MoveTo(float x, float y) {
    position_ = {x, y};
    if (source_ == PointerSource::Mouse)
        target_->PushMouseMove(x, y);
    else if (pressed_)
        target_->PushTouch(fingerId_, TouchPhase::Moved, x, y);
}

void ScriptedInput::Release() {
    if (!pressed_) {
        Log::Warning("ScriptedInput: Release without a Press; ignored");
        return;
    }
    PushPointer(false);
}

void ScriptedInput::Tap(float x, float y) {
    if (pressed_) {
        Log::Warning("ScriptedInput: Tap while pressed; ignored");
        return;
    }
    Press(x, y);
    Release();
}

void ScriptedInput::Key(engine::Key key) {
    target_->PushKey(key, true);
    target_->PushKey(key, false);
}

void ScriptedInput::HoldKey(engine::Key key) { target_->PushKey(key, true); }

void ScriptedInput::ReleaseKey(engine::Key key) { target_->PushKey(key, false); }

void ScriptedInput::PushPointer(bool down) {
    pressed_ = down;
    if (source_ == PointerSource::Mouse)
        target_->PushMouseButton(0, down, position_.x, position_.y);
    else
        target_->PushTouch(fingerId_, down ? TouchPhase::Began : TouchPhase::Ended, position_.x, position_.y);
}

}  // namespace engine
