/*
 * Turns linear progress into eased progress with one closed formula per curve, keeping no state
 * between calls; a NaN t fails the first comparison and gives 0.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are returned exactly so a finished tween lands on its end value bit for bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            // The second half is the first mirrored through (0.5, 0.5): t = 0.75 gives u = 0.5 and
            // 1 - 0.125 = 0.875, while t = 0.25 gives 0.125.
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPiF * 0.5f);
        case Ease::OutSine: return std::sin(t * kPiF * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
        // Dips below 0 before rising, to about -0.088 at t = 0.5, so callers must accept results
        // outside 0..1.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
    }
    // Reached only by a value outside the enum, which then runs as linear.
    return t;
}

}  // namespace engine
