#pragma once
// LayoutGroup: the base of components that place their object's children. Groups lay out at the end of
// every frame (UiSystem): first fitted groups take their preferred sizes, deepest first, then every group
// places its children, parents before the groups below them. A child is touched only when its placement
// changes. A laid-out child is anchored at the group's top-left corner. Children that are inactive or
// have a LayoutElement with ignoreLayout are left alone.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Fields;
class RectTransform;

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    static void Describe(Fields& f);
};

class LayoutGroup : public Component {
public:
    static void Describe(Fields& f);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now (after sizing the object when a ContentSizeFitter asks for it).
    void SetLayoutNow();
    // The size the group needs for its children, padding included.
    virtual glm::vec2 PreferredSize() = 0;

    // Lays out every enabled group, parents first. UiSystem calls this at the end of the frame.
    static void RebuildAll();

    ~LayoutGroup() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void PlaceChildren() = 0;
    // The children to lay out, in order; rebuilt by each call into a reused list.
    const std::vector<RectTransform*>& CollectChildren();
    RectTransform* rectTransform() const;
    // Puts a child at (x, y) from the group's top-left corner, y growing downwards, with this size.
    static void PlaceChild(RectTransform* child, float x, float y, float width, float height);
    // A child's preferred size along an axis the group controls: its LayoutElement's, else 0.
    static float PreferredChildSize(const RectTransform* child, int axis);

private:
    void ApplySizeFitter();

    std::vector<RectTransform*> children_;
    uint64_t serial_ = 0;
    int depth_ = 0;
    bool listed_ = false;
};

}  // namespace engine
