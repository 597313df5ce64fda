#pragma once
// EventSystem: turns the primary pointer (engine::Input) into UI events. Put one in the scene; its Update
// reads the pointer each frame. Its execution order is early, so in a loaded scene it is listed first and
// handlers run before other components' Update; components enabled later update after it in the order
// they were enabled. When several are enabled, only the first (current()) acts.
//
//   press    the topmost graphic that takes presses under the pointer (UiWalk.h) is pressed. For each kind
//            of event the handlers are found once, on the nearest object from the graphic's up that has one;
//            every handler of that kind on that object gets it. OnPointerDown goes out at once.
//   drag     once the pointer is dragThreshold canvas units (of the pressed graphic's canvas) from where it
//            went down, and a drag handler lies up from the pressed graphic: OnBeginDrag, then OnDrag on
//            every move, OnEndDrag at the release. The press's up handlers get OnPointerUp at the start of
//            the drag unless they sit on the drag handlers' object. A drag cancels the click.
//   release  OnPointerUp; then, if there was no drag and the nearest click handler object up from the graphic
//            under the pointer is the one found at the press, OnPointerClick (a Button clicks if interactable).
// Handlers are active and enabled components; each call is guarded like a hook. Nothing here allocates.
#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Fields;

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    static constexpr int kExecutionOrder = -1000;
    static void Describe(Fields& f);

    float dragThreshold = 10.0f;  // canvas units, so a drag needs the same finger travel at any screen size

    // The enabled event system that acts; nullptr when there is none.
    static EventSystem* current();
    // True when a graphic that takes presses is under the pointer, or the press being held began on one:
    // game code asks this to leave UI taps and drags alone.
    static bool IsPointerOverGameObject();

    bool isPressing() const { return pressing_; }
    bool isDragging() const { return dragging_; }
    // The graphic's object the current press hit; nullptr when none.
    GameObject* pressedObject() const { return pressing_ ? pressObject_.Get() : nullptr; }

    // Reads the pointer and sends this frame's events (Update calls it).
    void Process();

    ~EventSystem() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);
    // Ends the press without a click (the pointer vanished, the system was disabled).
    void Cancel();
    void ClearPress();

    bool pressing_ = false;
    bool dragging_ = false;
    glm::vec2 lastPosition_{0.0f};
    PointerEventData data_;
    Ref<GameObject> pressObject_;
    // The objects whose handlers get each kind of event of this press.
    Ref<GameObject> downHandler_;
    Ref<GameObject> upHandler_;
    Ref<GameObject> clickHandler_;
    Ref<GameObject> dragHandler_;
};

}  // namespace engine
