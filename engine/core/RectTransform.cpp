/*
 * Computes a rectangle's size and position from its layout values and the parent's rectangle, and
 * works backwards when a position or size is set directly. Sizes are not stored but computed up
 * the parent chain on demand, while positions are stored and pushed down to rect children by
 * RecalculateLayout.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

glm::vec2 RectTransform::parentSize() const {
    const Transform* p = parent();
    // Without a rect parent the size is zero, so anchors add nothing and the size is just
    // sizeDelta_.
    if (p && p->isRect()) return static_cast<const RectTransform*>(p)->rect().size();
    return {0.0f, 0.0f};
}

glm::vec2 RectTransform::parentPivot() const {
    const Transform* p = parent();
    if (p && p->isRect()) return static_cast<const RectTransform*>(p)->pivot_;
    return {0.5f, 0.5f};
}

Rect RectTransform::rect() const {
    // With a parent 800 wide, anchors 0 to 1 and a delta of -20 the width is 780; a pivot of 0.5
    // then puts x at -390.
    const glm::vec2 size = parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::anchorReference() const {
    const glm::vec2 size = parentSize();
    const glm::vec2 pivot = parentPivot();
    const glm::vec2 anchorLo = size * (anchorMin_ - pivot);
    const glm::vec2 anchorHi = size * (anchorMax_ - pivot);
    // The own pivot picks the point between the two anchors. Parent width 800 and pivot 0.5 with
    // anchors 0.25 and 0.75 give -200 and 200; an own pivot of 0 picks -200, and 0.5 picks 0.
    return anchorLo + (anchorHi - anchorLo) * pivot_;
}

void RectTransform::ApplyLayout() {
    const Transform* p = parent();
    if (!p || !p->isRect()) return;  // a root keeps the placement its owner (the canvas) gives it
    const glm::vec2 local = anchorReference() + anchoredPosition_;
    if (localPosition_.x != local.x || localPosition_.y != local.y) {
        // Keeps OnLocalPositionSet from writing the derived position back into anchoredPosition_.
        applyingLayout_ = true;
        SetLocalPosition({local.x, local.y, localPosition_.z});
        applyingLayout_ = false;
    }
}

void RectTransform::OnLocalPositionSet() {
    if (applyingLayout_) return;
    const Transform* p = parent();
    if (!p || !p->isRect()) return;
    // The inverse of ApplyLayout: with a reference of -200, a local x of -150 becomes an anchored
    // x of 50.
    anchoredPosition_ = glm::vec2(localPosition_) - anchorReference();
}

void RectTransform::RecalculateLayout() {
    ApplyLayout();
    for (const auto& c : gameObject_->children()) {
        Transform* t = c->transform();
        // A plain child ends the walk, since rects below it have no parent rectangle to follow.
        if (t->isRect()) static_cast<RectTransform*>(t)->RecalculateLayout();
    }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    RecalculateLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    RecalculateLayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    RecalculateLayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    RecalculateLayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    // Moving changes neither size nor pivot, so the children's local places still hold.
    ApplyLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    RecalculateLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSpan = parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    // Solves rect() for the delta: parent 800 with anchors 0 to 0.5 spans 400, so a size of 300
    // needs -100.
    sizeDelta_[i] = size - parentSpan;
    RecalculateLayout();
}

Rect RectTransform::worldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    // Opposite corners swap sides under a negative scale; min and max keep width and height from
    // going negative.
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = rect();
    const glm::mat4& m = localToWorldMatrix();
    out[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    out[1] = glm::vec3(m * glm::vec4(r.x, r.y + r.height, 0, 1));
    out[2] = glm::vec3(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = glm::vec3(m * glm::vec4(r.x + r.width, r.y, 0, 1));
}

}  // namespace engine
