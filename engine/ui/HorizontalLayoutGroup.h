#pragma once
// HorizontalLayoutGroup: children in a row, left to right, `spacing` apart inside the padding.
// Along an axis it does not control, a child keeps its size; along one it controls, the child takes its
// preferred size (LayoutElement, else 0). Force-expand spreads the free width over the children: a
// controlled child grows, an uncontrolled one is aligned inside its wider slot; vertically it fills the
// height (controlled). Without expansion the row, and each child in the height, follow childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    static void Describe(Fields& f);

    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    glm::vec2 PreferredSize() override;

protected:
    void PlaceChildren() override;

private:
    float ChildWidth(const RectTransform* child) const;
    float ChildHeight(const RectTransform* child, float innerHeight) const;
};

}  // namespace engine
