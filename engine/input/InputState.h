#pragma once
// The input of one frame: mouse buttons, touches, keys and the primary pointer, built from raw events.
//
// Sources (the platform's event pump, ScriptedInput) push raw events as they happen; BeginFrame, once per
// frame, turns the queue into this frame's went-down / held / went-up state. Each button, key and finger
// changes at most once per frame: an event that would undo a change made this frame (a release right after
// a press, say) waits for the next frame together with everything after it from the same device, so a
// tap shorter than a frame still reads as down in one frame and up in the next.
//
// Held-back moves collapse into one (only the last position matters). If presses keep arriving faster
// than one change per frame, so that more than kMaxWaiting events pile up, the pile is applied at once with
// a warning: the final state is right, some edges are lost.
//
// Positions are in pixels with the origin at the bottom left; sources flip their y if needed.
// Buffers are reserved up front and reused, so a frame allocates nothing in steady state.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Budget.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Ended;
};

class InputState {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
    static constexpr int kMaxWaiting = 128;

    // budget: the room its event and touch lists are made with (the engine's MemoryBudget::input).
    explicit InputState(const InputBudget& budget = {});

    // --- Raw events, in the order they happened; they take effect at the next BeginFrame. ---
    void PushMouseButton(int button, bool down, float x, float y);
    void PushMouseMove(float x, float y);
    // Began starts a finger, Moved/Stationary update it, Ended lifts it. A Moved for an unknown finger
    // starts it (the source missed its Began); an Ended for an unknown finger is dropped.
    void PushTouch(int fingerId, TouchPhase phase, float x, float y);
    void PushKey(Key key, bool down);

    // Step 2 of the frame: last frame's edges clear, queued events apply.
    void BeginFrame();
    // Forgets everything: held buttons, touches, keys and queued events (e.g. when the window loses focus).
    void Reset();

    // --- This frame's state. ---
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }

    // Fingers in the order they touched down; a finger that ended last frame is gone.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const;

    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;

    // The primary pointer: the first touch if there is one, else the left mouse button.
    bool pointerDown() const;
    bool pointerHeld() const;
    bool pointerUp() const;
    glm::vec2 pointerPosition() const;

private:
    struct Edge {
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };
    enum class EventType : uint8_t { MouseButton, MouseMove, Touch, Key };
    struct RawEvent {
        EventType type;
        bool down;
        TouchPhase phase;
        int code;  // button, finger id or key
        float x, y;
    };

    static bool SameStream(const RawEvent& a, const RawEvent& b);
    static bool IsMove(const RawEvent& e);
    bool IsWaiting(const RawEvent& e) const;
    void Wait(const RawEvent& e);
    // Applies one event; false when it must wait for the next frame. Forced, it always applies.
    bool Apply(const RawEvent& e, bool force);
    static bool ApplyEdge(Edge& edge, bool down, bool force);
    bool ApplyTouch(const RawEvent& e, bool force);
    Touch* FindTouch(int fingerId);
    void CheckBudgets() const;

    std::array<Edge, kMouseButtons> mouse_{};
    glm::vec2 mousePosition_{0.0f};
    std::array<Edge, kKeyCount> keys_{};
    std::vector<Touch> touches_;

    std::vector<RawEvent> queue_;    // pushed since the last BeginFrame
    std::vector<RawEvent> waiting_;  // carried over to the next frame
    InputBudget budget_;
};

}  // namespace engine
