#include "game/feeding/ClickAnima.h"

#include <algorithm>

#include "engine/core/Describe.h"

ENGINE_DEFINE_TYPE(ClickAnima)

void ClickAnima::Describe(engine::Fields& f) {
    f.Field("g1", &ClickAnima::g1);
    f.Field("g2", &ClickAnima::g2);
    f.Field("changeDelay", &ClickAnima::changeDelay).Range(0.01, 10);
}

// A disabled component on an active object keeps its routines, so the blink is stopped here by hand.
void ClickAnima::OnEnable() { blinking_ = StartRoutine(Blink()); }

void ClickAnima::OnDisable() { StopRoutine(blinking_); }

engine::Routine ClickAnima::Blink() {
    for (;;) {
        if (engine::GameObject* a = g1.Get()) a->SetActive(show1);
        if (engine::GameObject* b = g2.Get()) b->SetActive(!show1);
        show1 = !show1;
        co_await engine::Seconds{std::max(0.0f, changeDelay)};
    }
}
