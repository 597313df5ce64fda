#pragma once
// ClickAnima: a two-frame blink (the countdown's tap hint). While enabled it shows g1 or g2 in turn,
// swapping every changeDelay seconds; a re-enable goes on with the frame that was due next.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class ClickAnima : public engine::Component {
    ENGINE_COMPONENT(ClickAnima)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::GameObject> g1;
    engine::Ref<engine::GameObject> g2;
    float changeDelay = 0.5f;  // seconds between swaps
    bool show1 = true;         // g1 shows at the next swap

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink();

    engine::RoutineHandle blinking_;
};
