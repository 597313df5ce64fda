#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/detail/UiTypeFlags.h"

namespace engine {
namespace {

using detail::AsGraphic;
using detail::AsRectMask;

// The world rectangle from two corners (WorldRect maps all four); rotation is ignored the same way.
Rect ScreenRectOf(const RectTransform& rt) {
    const Rect r = rt.rect();
    const glm::mat4& m = rt.localToWorldMatrix();
    const float x0 = m[0][0] * r.x + m[1][0] * r.y + m[3][0];
    const float y0 = m[0][1] * r.x + m[1][1] * r.y + m[3][1];
    const float x1 = m[0][0] * (r.x + r.width) + m[1][0] * (r.y + r.height) + m[3][0];
    const float y1 = m[0][1] * (r.x + r.width) + m[1][1] * (r.y + r.height) + m[3][1];
    return Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

bool InsideClip(const Rect& clip, glm::vec2 p) { return clip.width > 0.0f && clip.height > 0.0f && clip.Contains(p); }

// Narrows `clip` by the object's RectMask, if it has an enabled one. True when the object is clipped.
bool ApplyMask(const GameObject& o, Rect& clip, bool clipped) {
    for (const auto& c : o.components()) {
        const RectMask* mask = AsRectMask(c.get());
        if (!mask || !mask->enabled()) continue;
        clip = clipped ? IntersectRects(clip, mask->clipRect()) : mask->clipRect();
        return true;
    }
    return clipped;
}

void WalkObject(const GameObject& o, IGraphicVisitor& visitor, Rect clip, bool clipped) {
    if (!o.activeInHierarchy()) return;
    clipped = ApplyMask(o, clip, clipped);
    for (const auto& c : o.components())
        if (Graphic* g = AsGraphic(c.get()); g && g->enabled()) visitor.Visit(*g, clipped ? &clip : nullptr);
    for (const auto& child : o.children()) WalkObject(*child, visitor, clip, clipped);
}

// Children first, last child first: the reverse of drawing order, so the first hit is the topmost.
Graphic* HitObject(const GameObject& o, glm::vec2 p) {
    if (!o.activeInHierarchy() || !o.transform()->isRect()) return nullptr;
    Graphic* own = nullptr;  // the last raycast target among the object's components
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        const uint8_t flags = detail::UiFlagsOf(*comp);
        if ((flags & detail::kUiRectMask) && comp->enabled() &&
            !InsideClip(static_cast<const RectMask*>(comp)->clipRect(), p))
            return nullptr;
        if (flags & detail::kUiGraphic) {
            auto* g = static_cast<Graphic*>(comp);
            if (g->raycastTarget && g->enabled()) own = g;
        }
    }
    const auto& children = o.children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = HitObject(*children[i], p)) return g;
    if (own && ScreenRectOf(*static_cast<const RectTransform*>(o.transform())).Contains(p)) return own;
    return nullptr;
}

}  // namespace

void WalkCanvas(const Canvas& canvas, IGraphicVisitor& visitor) {
    WalkObject(*canvas.gameObject(), visitor, Rect{}, false);
}

UiHit RaycastUi(glm::vec2 screenPoint) {
    const auto canvases = Canvas::activeCanvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (Graphic* g = HitObject(*canvas->gameObject(), screenPoint)) return {g, canvas};
    }
    return {};
}

}  // namespace engine
