#pragma once
// RectTransform: the transform of a UI element. Its rectangle is placed inside the parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of its own size), an anchored position (pivot offset
// from the anchor reference point) and a size delta (size beyond the anchors' span). Local position is
// derived from these whenever they or the parent's rectangle change.
#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    explicit RectTransform(GameObject* owner) : Transform(owner, true) {}
    bool isRect() const override { return true; }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space (relative to this object's pivot position).
    Rect rect() const;
    // The rectangle in world space (for a screen-space canvas, screen pixels), ignoring rotation.
    Rect worldRect() const;
    // Four world-space corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;

    // Re-derives local placement from the layout values and the parent's rectangle, then does the same for
    // every RectTransform child. The canvas root calls this when the screen size changes.
    void RecalculateLayout();

protected:
    // A new parent can change this rectangle's size, so the children are placed again too.
    void OnParentChanged() override { RecalculateLayout(); }
    // A position set directly (world or local) moves the anchored position with it, so layout keeps it.
    void OnLocalPositionSet() override;

private:
    void ApplyLayout();
    // Where the anchors put the pivot in the parent's local space (origin at the parent's pivot).
    glm::vec2 anchorReference() const;
    glm::vec2 parentSize() const;
    glm::vec2 parentPivot() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    bool applyingLayout_ = false;
};

}  // namespace engine
