/*
 * Turns the pointer state of each frame into press, drag and release calls on UI handlers. Only
 * the system at the front of the enabled list runs Process, which starts a press, then moves it,
 * then releases it, so a tap that begins and ends within one frame still gets both events. Press
 * stores the target objects, and the later steps send to those stored targets instead of searching
 * again, except to confirm a click. Release and Cancel both finish through ClearPress.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/detail/UiTypeFlags.h"

namespace engine {
namespace {

// Kept in the order of enabling, so when the front system is disabled the next one takes over.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Any type not named here falls through to the drag flag, so a new handler interface needs its own
// branch.
template <class T>
constexpr uint8_t kFlagOf = std::is_same_v<T, IPointerDownHandler>    ? detail::kUiPointerDown
                            : std::is_same_v<T, IPointerUpHandler>    ? detail::kUiPointerUp
                            : std::is_same_v<T, IPointerClickHandler> ? detail::kUiPointerClick
                                                                      : detail::kUiDrag;

template <class T>
bool HasHandler(const GameObject* o) {
    for (const auto& c : o->components())
        if ((detail::UiFlagsOf(*c) & kFlagOf<T>) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from `from` up its ancestors with an active and enabled component implementing T.
template <class T>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (HasHandler<T>(o)) return o;
    return nullptr;
}

// Calls every active and enabled handler of type T on the object, in component order, each guarded.
template <class T, class F>
void Send(const Ref<GameObject>& target, const char* hook, F&& call) {
    GameObject* o = target.Get();
    // An empty target is normal: no handler of that kind was found at the press, or it was reset
    // since.
    if (!o) return;
    // By index: a handler may add components (they join from the next event on).
    const size_t n = o->components().size();
    // The count taken at the start leaves out newcomers; the live size check keeps the index valid
    // if a handler removes components.
    for (size_t i = 0; i < n && i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!(detail::UiFlagsOf(*c) & kFlagOf<T>) || !c->isActiveAndEnabled()) continue;
        // The flag is a quick filter; the cast is what yields the interface pointer to call.
        if (T* handler = dynamic_cast<T*>(c)) Engine::Get().Guard(c, hook, [&] { call(*handler); });
    }
}

}  // namespace

ENGINE_DEFINE_TYPE(EventSystem)

void EventSystem::Describe(Fields& f) { f.Field("dragThreshold", &EventSystem::dragThreshold); }

EventSystem* EventSystem::current() {
    const auto& list = Enabled();
    return list.empty() ? nullptr : list.front();
}

bool EventSystem::IsPointerOverGameObject() {
    if (const EventSystem* es = current(); es && es->pressedObject()) return true;
    return static_cast<bool>(RaycastUi(Input::pointerPosition()));
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    if (!list.empty())
        Log::Warning("More than one EventSystem is enabled; only the first one (on \"" + list.front()->name() +
                         "\") handles the pointer",
                     this);
    list.push_back(this);
}

void EventSystem::OnDisable() {
    // Comes first, so handlers that saw the press begin still get their closing events.
    Cancel();
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

EventSystem::~EventSystem() {
    // Normally gone already (OnDisable); never leave a dangling entry behind.
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::Update() {
    if (current() == this) Process();
}

void EventSystem::Process() {
    const InputState& in = Input::Current();
    const glm::vec2 position = in.pointerPosition();
    if (in.pointerDown()) {
        if (pressing_) Cancel();  // the release was never seen
        Press(position);
    } else if (pressing_ && !in.pointerHeld() && !in.pointerUp()) {
        Cancel();  // the pointer went away without a release (input reset)
        return;
    }
    // Runs before the release, so a pointer that jumped in its last frame counts as a drag:
    // pressed at (100, 100) and released at (100, 130), with a threshold of 10 at scale 1, it
    // sends the drag events and no click.
    if (pressing_ && position != lastPosition_) Move(position);
    if (pressing_ && in.pointerUp()) Release(position);
}

void EventSystem::Press(glm::vec2 position) {
    ClearPress();
    pressing_ = true;
    lastPosition_ = position;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    const UiHit hit = RaycastUi(position);
    if (!hit) return;  // a press on nothing: tracked, so nothing else reacts until it ends
    GameObject* o = hit.graphic->gameObject();
    pressObject_ = o;
    data_.pressObject = data_.currentObject = o;
    data_.scaleFactor = hit.canvas->scaleFactor();
    downHandler_ = FindHandler<IPointerDownHandler>(o);
    upHandler_ = FindHandler<IPointerUpHandler>(o);
    clickHandler_ = FindHandler<IPointerClickHandler>(o);
    dragHandler_ = FindHandler<IDragHandler>(o);
    // Sent once every target is stored, so a handler that asks for pressedObject() already sees
    // this press.
    Send<IPointerDownHandler>(downHandler_, "OnPointerDown", [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(glm::vec2 position) {
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;
    if (!dragging_ && dragHandler_) {
        // Canvas units become screen pixels here: 10 units at a scale of 1.5 need 15 pixels. A
        // negative threshold counts as zero, so the first move starts the drag.
        const float threshold = std::max(dragThreshold, 0.0f) * data_.scaleFactor;
        const glm::vec2 travel = position - data_.pressPosition;
        // Travel is measured from the press position, not the last one, so a slow drag adds up
        // over many frames. Squared lengths avoid a square root.
        if (glm::dot(travel, travel) >= threshold * threshold) {
            dragging_ = true;
            data_.dragging = true;
            const UiHit hit = RaycastUi(position);
            data_.currentObject = hit ? hit.graphic->gameObject() : nullptr;
            clickHandler_.Reset();
            // On a shared object the up event waits for the real release. Otherwise it goes out
            // now, and the reset keeps Release from sending it twice.
            if (upHandler_.Get() != dragHandler_.Get()) {
                Send<IPointerUpHandler>(upHandler_, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
                upHandler_.Reset();
            }
            Send<IDragHandler>(dragHandler_, "OnBeginDrag", [this](IDragHandler& h) { h.OnBeginDrag(data_); });
        }
    }
    // Not an else: the move that starts the drag also sends its first OnDrag.
    if (dragging_) {
        // Looked up again because the OnBeginDrag handlers may have changed what lies under the
        // pointer.
        const UiHit hit = RaycastUi(position);
        data_.currentObject = hit ? hit.graphic->gameObject() : nullptr;
        Send<IDragHandler>(dragHandler_, "OnDrag", [this](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Release(glm::vec2 position) {
    data_.position = position;
    const UiHit hit = RaycastUi(position);
    GameObject* under = hit ? hit.graphic->gameObject() : nullptr;
    data_.currentObject = under;
    Send<IPointerUpHandler>(upHandler_, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (!dragging_ && clickHandler_) {
        // Comparing handler objects rather than graphics lets a press on a button's label and a
        // release on its background still click.
        GameObject* atRelease = under ? FindHandler<IPointerClickHandler>(under) : nullptr;
        if (atRelease && clickHandler_ == atRelease)
            Send<IPointerClickHandler>(clickHandler_, "OnPointerClick",
                                       [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (dragging_) Send<IDragHandler>(dragHandler_, "OnEndDrag", [this](IDragHandler& h) { h.OnEndDrag(data_); });
    // Cleared after the last send, so handlers still see isPressing() and isDragging() as they
    // were.
    ClearPress();
}

void EventSystem::Cancel() {
    if (!pressing_) return;
    // The position in the data stays the last one seen, as there is no release point to report.
    Send<IPointerUpHandler>(upHandler_, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (dragging_) Send<IDragHandler>(dragHandler_, "OnEndDrag", [this](IDragHandler& h) { h.OnEndDrag(data_); });
    ClearPress();
}

void EventSystem::ClearPress() {
    pressing_ = false;
    dragging_ = false;
    pressObject_.Reset();
    downHandler_.Reset();
    upHandler_.Reset();
    clickHandler_.Reset();
    dragHandler_.Reset();
}

}  // namespace engine
