#pragma once
// CanvasScaler: sets its canvas's scale factor. With ScaleWithScreenSize, screenMatchMode says how:
//   MatchWidthOrHeight  blends the width and height ratios to the reference resolution geometrically,
//                           scale = exp(lerp(log(w / refW), log(h / refH), matchWidthOrHeight))
//                       so 0 keeps the reference width across the screen, 1 the reference height;
//   Expand              scale = min(safeW / refW, safeH / refH): the reference rectangle always fits
//                       inside the screen's safe area, and the canvas grows along the side with room to
//                       spare. A layout made for the reference size, anchored to the edges it belongs to,
//                       stays whole and reachable at every aspect ratio (see README.md).
// ConstantPixelSize uses scaleFactor as it is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Fields;

enum class UiScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    static void Describe(Fields& f);

    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0..1, MatchWidthOrHeight only
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // The factor for a screen of this size in pixels whose safe area is `safe` pixels large; always positive.
    float ScaleFor(glm::vec2 screen, glm::vec2 safe) const;
    float ScaleFor(glm::vec2 screen) const { return ScaleFor(screen, screen); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
