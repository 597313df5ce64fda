/*
 * Works out how many screen pixels one canvas unit takes, from a fixed factor or from the screen's
 * ratio to a reference resolution. Canvas::ApplyScreen asks for the factor; enabling or disabling
 * the scaler makes the canvas on the same object apply it again.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(CanvasScaler)

void CanvasScaler::Describe(Fields& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    float scale = scaleFactor;
    if (uiScaleMode == UiScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log(screen.x / referenceResolution.x);
            const float logH = std::log(screen.y / referenceResolution.y);
            // For a 2160x1920 screen, a 1080x1920 reference and a match of 0.5, logW is 0.693 and
            // logH is 0, so the scale is exp(0.347), about 1.41.
            scale = std::exp(logW + (logH - logW) * match);
        } else {
            scale = 1.0f;
        }
    }
    // NaN fails the first test and infinity the second; ApplyScreen divides by this result, so it
    // must be positive and finite.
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
