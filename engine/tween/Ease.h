#pragma once
// Easing curves for tweens, and how a tween repeats.
namespace engine {

// Every curve maps 0 to 0 and 1 to 1 exactly; the Back curves overshoot (by the classic 1.70158 factor).
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack,
};

// Restart: each pass runs from the start value to the end value. Yoyo: every second pass runs backwards.
enum class LoopType { Restart, Yoyo };

// Eased progress for t in [0, 1]; t outside is clamped first.
float EvaluateEase(Ease ease, float t);

// Names for data files, in the form ENGINE_ENUM writes (kept here so this header stays light).
inline const char* EngineEnumNames(Ease) {
    return "Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack, "
           "OutBack";
}
inline const char* EngineEnumNames(LoopType) { return "Restart, Yoyo"; }

}  // namespace engine
