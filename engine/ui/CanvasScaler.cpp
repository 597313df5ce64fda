/*
 * Works out the scale factor of the canvas on the same object and makes that canvas re-apply
 * itself whenever the scaler is enabled or disabled. ScaleFor only reads the fields and its
 * arguments, and falls back to 1 without a message; OnEnable logs the settings that cause that
 * fallback.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(CanvasScaler)

void CanvasScaler::Describe(Fields& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 safe) const {
    float scale = scaleFactor;
    if (uiScaleMode == UiScaleMode::ScaleWithScreenSize) {
        const glm::vec2 ref = referenceResolution;
        const glm::vec2 fitted = screenMatchMode == ScreenMatchMode::Expand ? safe : screen;
        // The negated tests on the fitted size also catch NaN, which a plain <= would let through.
        if (ref.x <= 0.0f || ref.y <= 0.0f || !(fitted.x > 0.0f) || !(fitted.y > 0.0f)) {
            scale = 1.0f;
        } else if (screenMatchMode == ScreenMatchMode::Expand) {
            scale = std::min(fitted.x / ref.x, fitted.y / ref.y);
        } else {
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log(fitted.x / ref.x);
            const float logH = std::log(fitted.y / ref.y);
            // Blending logarithms makes opposite ratios cancel: with ratios 2 and 0.5 and a match
            // of 0.5 the scale is 1, where a plain average would give 1.25.
            scale = std::exp(logW + (logH - logW) * match);
        }
    }
    // Catches a zero, negative or non-finite result from either mode.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasScaler::OnEnable() {
    if (uiScaleMode == UiScaleMode::ScaleWithScreenSize && (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f))
        Log::Error("CanvasScaler: the reference resolution must be positive; the canvas uses a scale of 1", this);
    else if (uiScaleMode == UiScaleMode::ConstantPixelSize && !(scaleFactor > 0.0f))
        Log::Error("CanvasScaler: the scale factor must be positive; the canvas uses a scale of 1", this);
    if (Canvas* c = GetComponent<Canvas>()) c->ApplyScreen();
}

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>()) c->ApplyScreen();
}

}  // namespace engine
