/*
 * Builds small UI scenes for the tests, steps them frame by frame and turns pointer callbacks into
 * strings a test can compare. The fixture's constructor brings up the engine with the UI system
 * and an event system. A test then builds objects with the Make helpers, scripts the pointer, runs
 * frames so the input is handled, and reads world rectangles or the event log. The log, the screen
 * size and the safe insets are static, so the constructor resets them before each test.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/Describe.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

namespace ui_test {

using namespace engine;

std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

ENGINE_DEFINE_TYPE(PointerRecorder)
ENGINE_DEFINE_TYPE(DragRecorder)

void PointerRecorder::OnPointerDown(const PointerEventData&) { EventLog().push_back(name() + ".Down"); }
void PointerRecorder::OnPointerUp(const PointerEventData&) { EventLog().push_back(name() + ".Up"); }
void PointerRecorder::OnPointerClick(const PointerEventData&) { EventLog().push_back(name() + ".Click"); }
void DragRecorder::OnBeginDrag(const PointerEventData& e) {
    lastPosition = e.position;
    EventLog().push_back(name() + ".BeginDrag");
}
void DragRecorder::OnDrag(const PointerEventData& e) {
    lastPosition = e.position;
    EventLog().push_back(name() + ".Drag");
}
void DragRecorder::OnEndDrag(const PointerEventData& e) {
    lastPosition = e.position;
    EventLog().push_back(name() + ".EndDrag");
}

// The cast is unchecked: it holds only for objects created with a RectTransform, as MakeCanvas and
// MakeRect do by passing true to Create.
RectTransform* RectOf(GameObject* o) { return static_cast<RectTransform*>(o->transform()); }

UiFixture::UiFixture() {
    RegisterUiTypes();
    EventLog().clear();
    Canvas::SetScreenSize(1080, 1920);
    Canvas::SetSafeInsets({});
    engine.AddSystem(&ui);
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

UiFixture::~UiFixture() {
    // The engine was given a plain pointer to ui, and ui, declared after engine, is destroyed
    // before it.
    engine.RemoveSystem(&ui);
    Canvas::SetSafeInsets({});  // the insets are the screen's, shared by every test that follows
}

GameObject* UiFixture::MakeCanvas(float match, int sortOrder, const char* name) {
    GameObject* o = GameObject::Create(name, nullptr, true);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = match;
    // Applied last, when the scaler already has its match value, so positions can be read before
    // the first frame.
    canvas->ApplyScreen();
    return o;
}

GameObject* UiFixture::MakeRect(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    RectTransform* rt = RectOf(o);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

GameObject* UiFixture::MakeImage(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* o = MakeRect(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    o->AddComponent<Image>();
    return o;
}

void UiFixture::Frame(int count) {
    // A fixed step keeps timed behaviour repeatable: Frame(60) is one simulated second.
    for (int i = 0; i < count; ++i) engine.Frame(1.0f / 60.0f);
}

void UiFixture::Tap(glm::vec2 p) {
    pointer.Press(p.x, p.y);
    Frame();
    pointer.Release();
    Frame();
}

}  // namespace ui_test
