/*
 * Gives drawn components their shared lookups and the rectangle test for presses, all derived from
 * the owning object on each call rather than cached.
 */
#include "engine/ui/Graphic.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::Describe(Fields& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    // The isRect() check is what makes the downcast valid; with a plain transform the result is
    // nullptr and HitsPoint is false.
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

bool Graphic::HitsPoint(glm::vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && raycastTarget && isActiveAndEnabled() && rt->worldRect().Contains(screenPoint);
}

void Graphic::Awake() {
    if (!rectTransform()) Log::Error(typeName() + " needs a UI object (one made with a RectTransform); it is not drawn", this);
}

}  // namespace engine
