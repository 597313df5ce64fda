#pragma once
// PowerPop: the "+N <bolt> a tap" that pops up over the runner after a purchase, so the buy shows what it
// gives: every countdown tap is worth N more from now on. It grows in at the runner's head on screen,
// rises and fades, then hides until the next purchase; a purchase during the pop starts it again.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

class PowerPop : public engine::Component {
    ENGINE_COMPONENT(PowerPop)
public:
    static constexpr float kGrowSeconds = 0.15f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kRiseSeconds = 1.1f;
    static constexpr float kFadeSeconds = 0.35f;  // the end of the rise
    static constexpr float kRise = 110.0f;        // canvas units
    static constexpr float kAboveRunner = 2.1f;   // world units above the runner's feet

    static void Describe(engine::Fields& f);

    engine::Ref<engine::Text> label;  // set in the template

    // Shows the pop for a piece worth `power` a tap, over the tagged player's head.
    void Show(int power);
    // The text the pop shows for a piece worth `power` a tap.
    static std::string TextFor(int power);

    void OnDisable() override;

private:
    engine::Routine Play();
    engine::RoutineHandle playing_;
};
