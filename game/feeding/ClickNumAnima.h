#pragma once
// ClickNumAnima: the "+N" burst of one counted tap, on a UI object under the canvas. numCount copies of
// the number fly outward in a star (copy k turned 360 / numCount * k degrees), from 50 to 250 pixels
// away from the finger in 0.3 s, then fade in 0.1 s; the finished effect goes back to the pool.
#include <vector>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

class GameInfo;

class ClickNumAnima : public engine::Component {
    ENGINE_COMPONENT(ClickNumAnima)
public:
    static constexpr float kStartDistance = 50.0f;  // canvas pixels from the finger
    static constexpr float kEndDistance = 250.0f;
    static constexpr float kFlyTime = 0.3f;
    static constexpr float kFadeTime = 0.1f;

    static void Describe(engine::Fields& f);

    int numCount = 1;  // copies of the number, at least 1

    engine::Ref<engine::Text> num;               // the first text on the effect or below it
    engine::List<engine::Ref<engine::Text>> nums;  // num and its numCount - 1 copies

    // Makes the copies of the number, once per effect.
    void Awake() override;
    // Each activation plays the burst from the start.
    void OnEnable() override;
    void OnDisable() override;

    // Every copy shows "+num".
    void SetNum(int value);

private:
    engine::Routine Play();

    engine::Ref<GameInfo> gameInfo_;
    engine::RoutineHandle playing_;
};
