/*
 * Scrolls by changing the content's anchored position, comparing view and content rectangles in
 * the content's parent space. A drag stores its starting points, and OnDrag places the content
 * relative to them. LateUpdate measures the speed while dragging and afterwards springs, coasts or
 * clamps with it. Both paths use CalculateOffset, which gives the correction that brings the
 * content back to the view's edges. LateUpdate ends by comparing normalised positions, so several
 * moves within a frame raise at most one onValueChanged there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {

// The cast is valid only once isRect() has confirmed the type; a plain transform gives null, as a
// missing object does.
RectTransform* RectOf(GameObject* o) {
    return o && o->transform()->isRect() ? static_cast<RectTransform*>(o->transform()) : nullptr;
}

// Critically damped spring towards target, as in Game Programming Gems 4, 1.10.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor avoids a division by zero when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // overshot
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// How far content pulled `overStretch` past its edge moves: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result approaches viewSize but never reaches it. With a view of 200, a pull of 100 gives
    // (1 - 1 / 1.275) * 200, about 43.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

ENGINE_DEFINE_TYPE(ScrollRect)

void ScrollRect::Describe(Fields& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::contentRect() const { return RectOf(content.Get()); }

// Falls back to the scroll rect's own object when the viewport is unset or has no RectTransform.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = RectOf(viewport.Get())) return v;
    return RectOf(gameObject());
}

Rect ScrollRect::clipRect() const {
    const RectTransform* v = viewRect();
    return v ? v->worldRect() : Rect{};
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    const RectTransform* c = contentRect();
    const RectTransform* v = viewRect();
    if (!c || !v) return b;
    const Transform* space = c->parent();
    // Content without a parent is compared in world coordinates directly.
    auto toSpace = [space](glm::vec2 p) {
        return space ? glm::vec2(space->InverseTransformPoint(glm::vec3(p, 0.0f))) : p;
    };
    const Rect vw = v->worldRect(), cw = c->worldRect();
    const glm::vec2 v0 = toSpace(vw.min()), v1 = toSpace(vw.max());
    const glm::vec2 c0 = toSpace(cw.min()), c1 = toSpace(cw.max());
    // Sorted again because a mirrored or rotated parent can swap the two corners.
    b.viewMin = glm::min(v0, v1);
    b.viewMax = glm::max(v0, v1);
    b.contentMin = glm::min(c0, c1);
    b.contentMax = glm::max(c0, c1);
    // Content smaller than the view counts as the view's size, spread around its pivot.
    const glm::vec2 excess = (b.viewMax - b.viewMin) - (b.contentMax - b.contentMin);
    // View height 100, content height 60 and pivot 1 leave an excess of 40: the minimum drops by
    // 40 and the maximum stays, which keeps the content at the top.
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0.0f) {
            b.contentMin[a] -= excess[a] * c->pivot()[a];
            b.contentMax[a] += excess[a] * (1.0f - c->pivot()[a]);
        }
    b.valid = true;
    return b;
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds& b, glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (!b.valid || movementType == ScrollMovement::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!AxisEnabled(a)) continue;
        // Tests the content as if already moved by delta. The padding in ComputeBounds makes it at
        // least as large as the view, so only one edge can show a gap. View 0..100, content
        // -50..150 and delta 70 give lo = 20 and an offset of -20.
        const float lo = b.contentMin[a] + delta[a], hi = b.contentMax[a] + delta[a];
        if (lo > b.viewMin[a]) offset[a] = b.viewMin[a] - lo;
        else if (hi < b.viewMax[a]) offset[a] = b.viewMax[a] - hi;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const Bounds b = ComputeBounds();
    if (!b.valid) return 0.0f;
    const float hidden = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other.
    if (hidden <= 1e-4f) return b.viewMin[axis] > b.contentMin[axis] + 1e-4f ? 1.0f : 0.0f;
    // View 0..100 over content -50..150 hides 100, so the position is 50 / 100 = 0.5.
    return (b.viewMin[axis] - b.contentMin[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = contentRect();
    const Bounds b = ComputeBounds();
    if (!c || !b.valid) return;
    const float hidden = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
    // The inverse of NormalizedPosition: value 0.25 with 100 hidden and the view starting at 0
    // wants the content to start at -25. The value is not clamped, so one outside 0..1 goes past
    // an edge.
    const float wantedMin = b.viewMin[axis] - value * hidden;
    glm::vec2 pos = c->anchoredPosition();
    pos[axis] += wantedMin - b.contentMin[axis];
    // A negligible change leaves both the transform and the current coasting speed alone.
    if (std::abs(pos[axis] - c->anchoredPosition()[axis]) > 1e-4f) {
        c->SetAnchoredPosition(pos);
        velocity_[axis] = 0.0f;
    }
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

// A disabled axis keeps its present coordinate, whatever the caller passes.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = contentRect();
    if (!c) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::PointerInContentSpace(glm::vec2 screenPoint) const {
    const RectTransform* c = contentRect();
    const Transform* space = c ? c->parent() : nullptr;
    return space ? glm::vec2(space->InverseTransformPoint(glm::vec3(screenPoint, 0.0f))) : screenPoint;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!c) return;
    // Taking hold of coasting content stops it.
    velocity_ = glm::vec2(0.0f);
    dragging_ = true;
    pointerStart_ = PointerInContentSpace(e.position);
    contentStart_ = c->anchoredPosition();
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!dragging_ || !c) return;
    // Measured from the start of the drag rather than added up per event, so edge corrections do
    // not build up and the content meets the pointer again on the way back.
    glm::vec2 position = contentStart_ + (PointerInContentSpace(e.position) - pointerStart_);
    const Bounds b = ComputeBounds();
    // The bounds describe where the content is now, so only the difference to the new position
    // goes in as delta.
    const glm::vec2 offset = CalculateOffset(b, position - c->anchoredPosition());
    // First puts the content exactly at the edge; Elastic then gives part of the pull back. Pulled
    // 100 too far in a view of 200, the offset is -100 and the content ends about 43 past the
    // edge.
    position += offset;
    if (movementType == ScrollMovement::Elastic)
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], b.viewMax[a] - b.viewMin[a]);
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

// Starting from the current position avoids a false speed on the first drag frame. Clearing the
// flag makes the next LateUpdate record the normalised position without signalling it.
void ScrollRect::OnEnable() {
    if (const RectTransform* c = contentRect()) previousPosition_ = c->anchoredPosition();
    hasPreviousNormalized_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = contentRect();
    if (!c) return;
    const float dt = Time::deltaTime();
    // The speed measurement below divides by dt, so a frame without elapsed time is skipped.
    if (dt <= 0.0f) return;
    const Bounds b = ComputeBounds();
    const glm::vec2 offset = CalculateOffset(b, glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!AxisEnabled(a)) {
                velocity_[a] = 0.0f;
            } else if (movementType == ScrollMovement::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                // The spring starts from the present speed, so a release while moving flows into
                // the return.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to about 367 after half a second, however many frames that took.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The bounds predate this frame's move, so the move is passed as delta.
        if (movementType == ScrollMovement::Clamped) position += CalculateOffset(b, position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        // Blends the measured speed in gradually to even out jumpy pointer input: a frame of 0.02
        // s counts for 20 percent, and 0.1 s or more replaces the old speed entirely.
        const glm::vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        velocity_ += (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    // Taken after all moves, so the next frame measures only its own.
    previousPosition_ = c->anchoredPosition();
    const glm::vec2 normalized = normalizedPosition();
    if (!hasPreviousNormalized_ || normalized != previousNormalized_) {
        const bool first = !hasPreviousNormalized_;
        previousNormalized_ = normalized;
        hasPreviousNormalized_ = true;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

}  // namespace engine
