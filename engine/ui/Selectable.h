#pragma once
// Selectable: the base of controls a press acts on. It shows its state on the target graphic (the
// object's own graphic unless set): a tint for pressed and disabled (Graphic::tint, so tweens of the colour
// are left alone), and/or its object's scale times pressedScale while pressed, put back on release.
#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Fields;
class Graphic;

enum class SelectionTransition : uint8_t { None, ColorTint, Scale, ColorTintAndScale };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(Selectable)
public:
    static void Describe(Fields& f);

    Ref<Graphic> targetGraphic;
    SelectionTransition transition = SelectionTransition::ColorTintAndScale;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, and active and enabled.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplyVisualState();

private:
    void SetPressed(bool pressed);

    bool interactable_ = true;
    bool pressed_ = false;
    bool scaled_ = false;
    glm::vec3 restScale_{1.0f};  // the scale to go back to after the press
};

}  // namespace engine
