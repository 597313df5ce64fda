#pragma once
// ScrollRect (a scroll view): moves its content inside its viewport with a drag. Normalised positions run
// 0..1 over the part of the content that does not fit: horizontal 0 shows the content's left edge, 1 its
// right edge; vertical 0 its bottom, 1 its top. Elastic content may be pulled past its edges and springs
// back; Clamped stops at them. After a drag the content coasts when inertia is on.
// Put a RectMask on the viewport to clip the content (the usual setup); clipRect() gives its rectangle.
// The content moves through its anchored position; its parent should be the viewport.
#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Fields;

enum class ScrollMovement : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public IDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    static void Describe(Fields& f);

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // unset: the scroll rect's own object
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second

    Signal<glm::vec2> onValueChanged;  // the normalised position, when it changed during a frame
    Signal<> onBeginDrag;
    Signal<> onEndDrag;

    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    glm::vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

    glm::vec2 velocity() const { return velocity_; }  // content units per second
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }
    Rect clipRect() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // View and content rectangles in the content's parent space, the content's padded to the view's size.
    struct Bounds {
        glm::vec2 viewMin{0.0f}, viewMax{0.0f}, contentMin{0.0f}, contentMax{0.0f};
        bool valid = false;
    };
    RectTransform* contentRect() const;
    RectTransform* viewRect() const;
    Bounds ComputeBounds() const;
    glm::vec2 CalculateOffset(const Bounds& b, glm::vec2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentPosition(glm::vec2 position);
    glm::vec2 PointerInContentSpace(glm::vec2 screenPoint) const;
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    glm::vec2 previousNormalized_{0.0f};
    bool hasPreviousNormalized_ = false;
};

}  // namespace engine
