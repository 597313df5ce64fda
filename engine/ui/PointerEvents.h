#pragma once
// What the event system tells components about the primary pointer. A component takes an event by
// deriving from the handler interface. The event system finds the nearest object, from the pressed
// graphic's up its ancestors, with an active and enabled handler of that kind, and calls all of them there.
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    GameObject* pressObject = nullptr;    // the graphic the press hit
    GameObject* currentObject = nullptr;  // the graphic under the pointer now (release, drag)
    float scaleFactor = 1.0f;       // screen pixels per canvas unit of the pressed graphic's canvas
    bool dragging = false;
};

// The press began on this handler's object or below it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// The press that began here ended, or turned into a drag that another object handles.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// A press and a release on this same handler, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// The press moved beyond the drag threshold: begin once, drag on every move (the first in the same frame
// as begin), end at the release.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
