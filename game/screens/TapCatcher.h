#pragma once
// TapCatcher: the back of a card or panel that must keep every tap on it to itself. The event system
// hands each press, release and click to the nearest handler up from the graphic it hit; with this on the
// card's background those stop here, so a tap between the card's controls reaches neither the control
// the card hangs from nor anything drawn beneath it. The object needs a graphic that takes presses.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class TapCatcher : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
    ENGINE_COMPONENT(TapCatcher)
public:
    static void Describe(engine::Fields& f);

    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnPointerUp(const engine::PointerEventData&) override {}
    void OnPointerClick(const engine::PointerEventData&) override {}
};
