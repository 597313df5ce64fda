#pragma once
// Graphic: the base of everything a canvas draws. The drawn colour is `color` times `tint` (the press
// feedback of a Selectable sets the tint, so tweens of `color` and the feedback never fight). A graphic
// with raycastTarget takes presses inside its rectangle (see EventSystem).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Fields;
class Canvas;

class Graphic : public Component {
public:
    static void Describe(Fields& f);

    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f};  // run-time multiplier

    glm::vec4 drawColor() const { return color * tint; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    // The root canvas this graphic is drawn on; nullptr when there is none.
    Canvas* canvas() const;
    // True when a press at this screen point would hit it (ignoring what lies above it and clipping).
    bool HitsPoint(glm::vec2 screenPoint) const;

    void Awake() override;
};

}  // namespace engine
