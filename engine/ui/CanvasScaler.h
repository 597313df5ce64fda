#pragma once
// CanvasScaler: sets its canvas's scale factor. With ScaleWithScreenSize the factor blends the width and
// height ratios to the reference resolution geometrically:
//     scale = exp(lerp(log(w / refW), log(h / refH), matchWidthOrHeight))
// so 0 keeps the reference width across the screen, 1 the reference height. ConstantPixelSize uses
// scaleFactor as it is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Fields;

enum class UiScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    static void Describe(Fields& f);

    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0..1
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // The factor for a screen of this size in pixels; always positive.
    float ScaleFor(glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
