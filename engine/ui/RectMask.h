#pragma once
// RectMask: clips its object and everything under it to its rectangle, for drawing and for presses (a
// scroll view's viewport carries one).
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
public:
    // Screen pixels for a screen-space canvas; empty when the object is no UI object.
    Rect clipRect() const;
};

// The overlap of two rectangles; zero-sized when they do not meet.
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace engine
