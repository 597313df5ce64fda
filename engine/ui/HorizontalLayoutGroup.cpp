/*
 * Places children in a row from left to right. PreferredSize and PlaceChildren both measure widths
 * through ChildWidth, so a fitted group and the row it holds agree on the space needed.
 * PlaceChildren then advances a running x over slots, each made of a child's width plus an equal
 * share of the free width.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f.Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
}

float HorizontalLayoutGroup::ChildWidth(const RectTransform* child) const {
    return childControlWidth ? PreferredChildSize(child, 0) : child->rect().width;
}

float HorizontalLayoutGroup::ChildHeight(const RectTransform* child, float innerHeight) const {
    if (!childControlHeight) return child->rect().height;
    return childForceExpandHeight ? innerHeight : PreferredChildSize(child, 1);
}

glm::vec2 HorizontalLayoutGroup::PreferredSize() {
    const auto& kids = CollectChildren();
    float width = 0.0f, height = 0.0f;
    for (const RectTransform* c : kids) {
        width += ChildWidth(c);
        // Force-expand is left out: a filled height comes from the group's own height, so it
        // cannot tell how much the group needs.
        height = std::max(height, childControlHeight ? PreferredChildSize(c, 1) : c->rect().height);
    }
    // size() is unsigned, so for an empty list size() - 1 would wrap to a huge number of gaps.
    if (!kids.empty()) width += spacing * static_cast<float>(kids.size() - 1);
    return {width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void HorizontalLayoutGroup::PlaceChildren() {
    const RectTransform* rt = rectTransform();
    const auto& kids = CollectChildren();
    if (kids.empty()) return;
    const glm::vec2 size = rt->rect().size();
    const float innerWidth = size.x - padding.left - padding.right;
    const float innerHeight = size.y - padding.top - padding.bottom;
    const glm::vec2 align = AnchorFraction(childAlignment);

    float total = spacing * static_cast<float>(kids.size() - 1);
    for (const RectTransform* c : kids) total += ChildWidth(c);
    const float free = innerWidth - total;
    // A row that is too wide is not shrunk. Its negative free width goes through the alignment
    // instead: -40 with align.x = 0.5 starts the row 20 units left of the padding.
    const bool spread = childForceExpandWidth && free > 0.0f;
    const float share = spread ? free / static_cast<float>(kids.size()) : 0.0f;

    float x = padding.left + (spread ? 0.0f : free * align.x);
    for (RectTransform* c : kids) {
        float w = ChildWidth(c);
        // With 60 free units and three children, each slot is 20 wider than its child. A
        // controlled child grows to the slot, so its offset slot - w is 0; an uncontrolled one
        // keeps its width and moves by 20 * align.x.
        const float slot = w + share;
        if (childControlWidth) w = slot;
        const float h = ChildHeight(c, innerHeight);
        const float y = padding.top + (innerHeight - h) * (1.0f - align.y);
        PlaceChild(c, x + (slot - w) * align.x, y, w, h);
        x += slot + spacing;
    }
}

}  // namespace engine
