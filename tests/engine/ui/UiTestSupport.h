#pragma once
// A small UI scene kit for the UI tests: an engine with the UI system, an event system, a scripted mouse,
// and components that record the pointer events they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

// Every recorder writes "<object>.<event>" here.
std::vector<std::string>& EventLog();

class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
    ENGINE_COMPONENT(PointerRecorder)
public:
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerClick(const engine::PointerEventData&) override;
};

class DragRecorder : public engine::Component, public engine::IDragHandler {
    ENGINE_COMPONENT(DragRecorder)
public:
    void OnBeginDrag(const engine::PointerEventData&) override;
    void OnDrag(const engine::PointerEventData&) override;
    void OnEndDrag(const engine::PointerEventData&) override;
    glm::vec2 lastPosition{0.0f};
};

engine::RectTransform* RectOf(engine::GameObject* o);

class UiFixture : public ::testing::Test {
protected:
    UiFixture();
    ~UiFixture() override;

    // A canvas scaled to the reference resolution (1080x1920), matching width or height by `match`.
    engine::GameObject* MakeCanvas(float match = 0.0f, int sortOrder = 0, const char* name = "Canvas");
    // A UI object placed by its rectangle values.
    engine::GameObject* MakeRect(const char* name, engine::GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                 glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // A centred-anchored object at `position` from the parent's centre, with an Image.
    engine::GameObject* MakeImage(const char* name, engine::GameObject* parent, glm::vec2 position, glm::vec2 size);

    void Frame(int count = 1);
    // Press in one frame, release in the next.
    void Tap(glm::vec2 p);

    engine::Engine engine;
    engine::UiSystem ui;
    engine::ScriptedInput pointer{engine::InputSystem::Of(engine)};
    engine::EventSystem* events = nullptr;
};

}  // namespace ui_test
