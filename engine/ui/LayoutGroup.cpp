/*
 * Keeps the list of enabled layout groups and runs their layout. OnEnable and OnDisable maintain
 * the list; RebuildAll sorts it by depth, applies size fitters from the deepest group up, then has
 * groups place their children from the top down. SetLayoutNow runs the same two steps for a single
 * group. Derived classes measure and place through CollectChildren, PreferredChildSize and
 * PlaceChild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}
uint64_t gSerial = 0;

// The object must not be null. A root has depth 0, its child 1.
int DepthOf(const GameObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}
}  // namespace

void RectOffset::Describe(Fields& f) {
    f.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(Fields& f) {
    f.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

void LayoutGroup::OnEnable() {
    // Guards against listing a group twice, which would lay it out twice per rebuild. Each new
    // listing takes a fresh serial, so a re-enabled group sorts after its equals in depth.
    if (listed_) return;
    serial_ = ++gSerial;
    Groups().push_back(this);
    listed_ = true;
}

// A group destroyed while still listed would leave a dangling pointer for RebuildAll.
LayoutGroup::~LayoutGroup() { OnDisable(); }

void LayoutGroup::OnDisable() {
    if (!listed_) return;
    auto& g = Groups();
    g.erase(std::remove(g.begin(), g.end(), this), g.end());
    listed_ = false;
}

void LayoutGroup::RebuildAll() {
    auto& groups = Groups();
    // Depths are taken anew on each rebuild, so a changed parent is picked up.
    for (LayoutGroup* g : groups) g->depth_ = DepthOf(g->gameObject());
    // In place, no allocation; the serial keeps the order of equal depths stable.
    std::sort(groups.begin(), groups.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
    });
    // Sizes first, deepest groups first (a fitted group's size feeds its parent), then placement from the
    // top down. Handlers may enable or disable groups meanwhile: walk by index over the list as it was.
    const size_t n = groups.size();
    // The test runs before the decrement, so the unsigned index ends at 0 without wrapping. The
    // bound check covers a list that has shrunk during the walk.
    for (size_t i = n; i-- > 0;)
        if (i < groups.size()) groups[i]->ApplySizeFitter();
    // The grid and horizontal groups use rectTransform() unchecked in PlaceChildren, so groups
    // without one must be skipped here.
    for (size_t i = 0; i < n && i < groups.size(); ++i)
        if (groups[i]->rectTransform()) groups[i]->PlaceChildren();
}

void LayoutGroup::SetLayoutNow() {
    if (!rectTransform()) return;
    ApplySizeFitter();
    PlaceChildren();
}

void LayoutGroup::ApplySizeFitter() {
    RectTransform* rt = rectTransform();
    const auto* fitter = rt ? GetComponent<ContentSizeFitter>() : nullptr;
    if (!fitter || !fitter->isActiveAndEnabled()) return;
    // Both axes are measured before either is changed, so setting the width does not affect the
    // height used below.
    const glm::vec2 preferred = PreferredSize();
    const glm::vec2 size = rt->rect().size();
    if (fitter->horizontalFit == FitMode::PreferredSize && size.x != preferred.x)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (fitter->verticalFit == FitMode::PreferredSize && size.y != preferred.y)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

// The returned reference is to children_, which the next call on this group clears and refills, so
// finish with one result before asking for another.
const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    children_.clear();
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf() || !child->transform()->isRect()) continue;
        if (const auto* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        children_.push_back(static_cast<RectTransform*>(child->transform()));
    }
    return children_;
}

float LayoutGroup::PreferredChildSize(const RectTransform* child, int axis) {
    if (const auto* le = child->gameObject()->GetComponent<LayoutElement>(); le && le->enabled()) {
        const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float width, float height) {
    // With both anchors on one point, sizeDelta is the child's actual size and its position does
    // not shift when the group is resized from another edge.
    const glm::vec2 corner{0.0f, 1.0f};
    if (child->anchorMin() != corner || child->anchorMax() != corner) child->SetAnchors(corner, corner);
    const glm::vec2 size{std::max(width, 0.0f), std::max(height, 0.0f)};
    if (child->sizeDelta() != size) child->SetSizeDelta(size);
    const glm::vec2 pivot = child->pivot();
    // Converts the top-left corner, y down, to the pivot's position, y up. A 100 x 40 child with
    // pivot (0.5, 0.5) placed at (10, 20) gets (10 + 50, -(20 + 20)) = (60, -40).
    const glm::vec2 position{x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)};
    if (child->anchoredPosition() != position) child->SetAnchoredPosition(position);
}

}  // namespace engine
