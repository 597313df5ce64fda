/*
 * Clicks and SetIsOn both end in SetIsOnWithoutNotify, which stores the state and updates the
 * graphic before listeners are told.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Describe.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_DEFINE_TYPE(Toggle)

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // isOn_ can be filled through Describe without a setter, so the graphic is matched to it here.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
