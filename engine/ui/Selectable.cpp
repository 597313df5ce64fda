/*
 * Keeps pressed and interactable flags and shows them through a graphic's tint and the object's
 * own scale. Presses, releases, disabling and switching interaction off go through SetPressed,
 * which acts only on a change and then has ApplyVisualState work out the tint from the flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(Selectable)

void Selectable::Describe(Fields& f) {
    f.Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedScale", &Selectable::pressedScale);
}

bool Selectable::isInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Ends a held press, which restores the scale. SetPressed does nothing when not pressed, so
    // the tint is still refreshed below.
    if (!on) SetPressed(false);
    ApplyVisualState();
}

void Selectable::Awake() {
    if (targetGraphic.isNull()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyVisualState(); }

void Selectable::OnDisable() {
    SetPressed(false);
    // Must follow SetPressed, which may apply a state tint of its own.
    if (Graphic* g = targetGraphic.Get()) g->tint = glm::vec4(1.0f);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (isInteractable()) SetPressed(true);
}

void Selectable::OnPointerUp(const PointerEventData&) { SetPressed(false); }

void Selectable::SetPressed(bool pressed) {
    // A repeated press would otherwise store the already reduced scale as the one to restore.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    const bool scales = transition == SelectionTransition::Scale || transition == SelectionTransition::ColorTintAndScale;
    if (pressed && scales) {
        restScale_ = transform()->localScale();
        transform()->SetLocalScale(restScale_ * pressedScale);
        scaled_ = true;
    } else if (!pressed && scaled_) {
        // Depends on scaled_ rather than the transition, so changing the transition during a press
        // still restores the scale.
        transform()->SetLocalScale(restScale_);
        scaled_ = false;
    }
    ApplyVisualState();
}

void Selectable::ApplyVisualState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const bool tints = transition == SelectionTransition::ColorTint || transition == SelectionTransition::ColorTintAndScale;
    if (!tints) {
        g->tint = glm::vec4(1.0f);
        return;
    }
    // Disabled takes precedence over pressed.
    g->tint = !interactable_ ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
