/*
 * Builds a clipping rectangle from an object's world rectangle, or an empty one without a
 * RectTransform, and overlaps two rectangles by taking their inner edges.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/Describe.h"

namespace engine {

ENGINE_DEFINE_TYPE(RectMask)

Rect RectMask::clipRect() const {
    const Transform* t = transform();
    return t && t->isRect() ? static_cast<const RectTransform*>(t)->worldRect() : Rect{};
}

Rect IntersectRects(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Touching edges count as apart: x spans 0..10 and 10..20 give x0 = x1 = 10, hence zero size,
    // never negative.
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0.0f, 0.0f};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
