#pragma once
// Walking canvases in drawing order, and the reverse walk that finds what a press hits. Neither allocates.
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;

class IGraphicVisitor {
public:
    virtual ~IGraphicVisitor() = default;
    // `clip` is null when nothing clips the graphic, else its clip rectangle in screen pixels.
    virtual void Visit(Graphic& graphic, const Rect* clip) = 0;
};

// Visits every drawn graphic of the canvas in drawing order (see Canvas.h).
void WalkCanvas(const Canvas& canvas, IGraphicVisitor& visitor);

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

// The topmost graphic that takes presses at a screen point: canvases from the highest sort order down,
// inside each the reverse of drawing order (children over parents, later siblings over earlier), skipping
// what a RectMask clips away at that point.
UiHit RaycastUi(glm::vec2 screenPoint);

}  // namespace engine
