#include "engine/input/InputState.h"

#include <algorithm>
#include <string>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

bool ValidKey(Key key) { return key != Key::None && static_cast<int>(key) < kKeyCount; }

}  // namespace

InputState::InputState(const InputBudget& budget) : budget_(budget) {
    ReserveBudget(queue_, budget_.events);
    ReserveBudget(waiting_, budget_.events);
    ReserveBudget(touches_, budget_.touches);
}

// --- Raw events ---

void InputState::PushMouseButton(int button, bool down, float x, float y) {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("InputState: mouse button " + std::to_string(button) + " does not exist; event dropped");
        return;
    }
    queue_.push_back({EventType::MouseButton, down, TouchPhase::Began, button, x, y});
}

void InputState::PushMouseMove(float x, float y) {
    queue_.push_back({EventType::MouseMove, false, TouchPhase::Moved, 0, x, y});
}

void InputState::PushTouch(int fingerId, TouchPhase phase, float x, float y) {
    queue_.push_back({EventType::Touch, false, phase, fingerId, x, y});
}

void InputState::PushKey(Key key, bool down) {
    if (!ValidKey(key)) {
        Log::Error("InputState: key " + std::to_string(static_cast<int>(key)) + " is not a key; event dropped");
        return;
    }
    queue_.push_back({EventType::Key, down, TouchPhase::Began, static_cast<int>(key), 0.0f, 0.0f});
}

// --- The frame ---

void InputState::BeginFrame() {
    // Last frame's edges are over; lifted fingers leave, the others rest until an event moves them.
    for (Edge& e : mouse_) e.down = e.up = false;
    for (Edge& e : keys_) e.down = e.up = false;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // Events held back last frame come first, in their original order.
    FrameList<RawEvent> frame(waiting_.begin(), waiting_.end());
    frame.insert(frame.end(), queue_.begin(), queue_.end());
    waiting_.clear();
    queue_.clear();

    for (const RawEvent& e : frame) {
        if (IsWaiting(e) || !Apply(e, false)) Wait(e);
    }

    if (static_cast<int>(waiting_.size()) > kMaxWaiting) {
        Log::Warning("InputState: input arrives faster than frames can show it; applying " +
                     std::to_string(waiting_.size()) + " held-back events at once");
        for (const RawEvent& e : waiting_) Apply(e, true);
        waiting_.clear();
    }
    CheckBudgets();
}

// The lists are cleared, never shrunk: once a frame, after they have all been filled, finds any that grew.
void InputState::CheckBudgets() const {
    CheckBudget(queue_, budget_.events);
    CheckBudget(waiting_, budget_.events);
    CheckBudget(touches_, budget_.touches);
}

void InputState::Reset() {
    mouse_ = {};
    keys_ = {};
    touches_.clear();
    queue_.clear();
    waiting_.clear();
}

// Mouse buttons and moves are one stream (positions stay in order with presses); each finger and each key
// is a stream of its own.
bool InputState::SameStream(const RawEvent& a, const RawEvent& b) {
    const bool aMouse = a.type == EventType::MouseButton || a.type == EventType::MouseMove;
    const bool bMouse = b.type == EventType::MouseButton || b.type == EventType::MouseMove;
    if (aMouse || bMouse) return aMouse && bMouse;
    return a.type == b.type && a.code == b.code;
}

bool InputState::IsMove(const RawEvent& e) {
    return e.type == EventType::MouseMove ||
           (e.type == EventType::Touch && (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary));
}

bool InputState::IsWaiting(const RawEvent& e) const {
    for (const RawEvent& w : waiting_)
        if (SameStream(w, e)) return true;
    return false;
}

void InputState::Wait(const RawEvent& e) {
    // A move right after a waiting move of the same stream replaces it: positions are absolute.
    if (IsMove(e)) {
        for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
            if (!SameStream(*it, e)) continue;
            if (IsMove(*it)) {
                *it = e;
                return;
            }
            break;
        }
    }
    waiting_.push_back(e);
}

bool InputState::Apply(const RawEvent& e, bool force) {
    switch (e.type) {
        case EventType::MouseButton:
            if (!ApplyEdge(mouse_[e.code], e.down, force)) return false;
            mousePosition_ = {e.x, e.y};
            return true;
        case EventType::MouseMove:
            mousePosition_ = {e.x, e.y};
            return true;
        case EventType::Key:
            return ApplyEdge(keys_[e.code], e.down, force);
        case EventType::Touch:
            return ApplyTouch(e, force);
    }
    return true;
}

bool InputState::ApplyEdge(Edge& edge, bool down, bool force) {
    if (down) {
        if (edge.up && !force) return false;  // released this frame: the new press shows next frame
        if (!edge.held) edge.held = edge.down = true;
    } else {
        if (edge.down && !force) return false;  // pressed this frame: the release shows next frame
        if (edge.held) {
            edge.held = false;
            edge.up = true;
        }
    }
    return true;
}

bool InputState::ApplyTouch(const RawEvent& e, bool force) {
    const glm::vec2 pos(e.x, e.y);
    Touch* t = FindTouch(e.code);
    if (!t) {
        if (e.phase == TouchPhase::Ended) return true;  // a finger we never saw
        touches_.push_back({e.code, pos, glm::vec2(0.0f), TouchPhase::Began});
        return true;
    }
    if (t->phase == TouchPhase::Ended) {
        if (!force) return false;  // lifted this frame: anything more is for next frame
        if (e.phase == TouchPhase::Ended) return true;
        *t = {e.code, pos, glm::vec2(0.0f), TouchPhase::Began};  // the same id landing again
        return true;
    }
    if (e.phase == TouchPhase::Ended) {
        if (t->phase == TouchPhase::Began && !force) return false;  // touched down this frame: lifts next frame
        t->phase = TouchPhase::Ended;
    } else if (t->phase == TouchPhase::Stationary && pos != t->position) {
        t->phase = TouchPhase::Moved;
    }
    // A repeated Began for a finger already down reads as a move. The frame a finger lands has no delta.
    if (t->phase != TouchPhase::Began) t->deltaPosition += pos - t->position;
    t->position = pos;
    return true;
}

Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// --- This frame's state ---

bool InputState::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("InputState: mouse button " + std::to_string(button) + " does not exist");
        return false;
    }
    return mouse_[button].down;
}

bool InputState::GetMouseButton(int button) const {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("InputState: mouse button " + std::to_string(button) + " does not exist");
        return false;
    }
    return mouse_[button].held;
}

bool InputState::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("InputState: mouse button " + std::to_string(button) + " does not exist");
        return false;
    }
    return mouse_[button].up;
}

const Touch& InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        static const Touch none;
        Log::Error("InputState: touch " + std::to_string(index) + " out of range (" +
                   std::to_string(touchCount()) + " touches)");
        return none;
    }
    return touches_[index];
}

// Key::None (what an unknown key name gives) reads as never pressed, without a second log.
bool InputState::GetKeyDown(Key key) const { return ValidKey(key) && keys_[static_cast<int>(key)].down; }
bool InputState::GetKey(Key key) const { return ValidKey(key) && keys_[static_cast<int>(key)].held; }
bool InputState::GetKeyUp(Key key) const { return ValidKey(key) && keys_[static_cast<int>(key)].up; }

bool InputState::pointerDown() const {
    return touches_.empty() ? mouse_[0].down : touches_.front().phase == TouchPhase::Began;
}

bool InputState::pointerHeld() const {
    return touches_.empty() ? mouse_[0].held : touches_.front().phase != TouchPhase::Ended;
}

bool InputState::pointerUp() const {
    return touches_.empty() ? mouse_[0].up : touches_.front().phase == TouchPhase::Ended;
}

glm::vec2 InputState::pointerPosition() const {
    return touches_.empty() ? mousePosition_ : touches_.front().position;
}

}  // namespace engine
