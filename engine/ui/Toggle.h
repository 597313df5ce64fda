#pragma once
// Toggle: a click flips isOn. onValueChanged fires only when the value really changes; the graphic (a
// check mark) is drawn only while on.
#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    static void Describe(Fields& f);

    Ref<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

private:
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine
