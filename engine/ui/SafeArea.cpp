/*
 * Fits objects to a screen area by rewriting their anchors as fractions of the parent's rectangle.
 * Enabled components sit in one shared list; ApplyAll sorts it by depth and runs Apply on each,
 * which asks the subclass for the area and the edges to move. Parents must go first, because a
 * child's fractions are measured against its parent's current world rectangle.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
std::vector<ScreenAreaFit*>& Areas() {
    static std::vector<ScreenAreaFit*> areas;
    return areas;
}
uint64_t gSerial = 0;

int DepthOf(const GameObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

bool Near(glm::vec2 a, glm::vec2 b) { return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f; }
}  // namespace

ENGINE_DEFINE_TYPE(SafeArea)
ENGINE_DEFINE_TYPE(FillScreen)

void FillScreen::Describe(Fields& f) {
    f.Field("left", &FillScreen::left)
        .Field("top", &FillScreen::top)
        .Field("right", &FillScreen::right)
        .Field("bottom", &FillScreen::bottom);
}

Rect SafeArea::Target() const { return Canvas::safeArea(); }

Rect FillScreen::Target() const {
    const glm::ivec2 screen = Canvas::screenSize();
    return Rect{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
}

void ScreenAreaFit::OnEnable() {
    if (!listed_) {
        serial_ = ++gSerial;
        Areas().push_back(this);
        listed_ = true;
    }
    Apply();
}

// Takes an object destroyed while enabled off the list, which would otherwise keep a dangling
// pointer.
ScreenAreaFit::~ScreenAreaFit() { OnDisable(); }

void ScreenAreaFit::OnDisable() {
    if (!listed_) return;
    auto& a = Areas();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    listed_ = false;
}

void ScreenAreaFit::ApplyAll() {
    auto& areas = Areas();
    // Depths are read anew on each call, so a changed parent is taken into account.
    for (ScreenAreaFit* a : areas) a->depth_ = DepthOf(a->gameObject());
    // In place; the serial keeps equal depths in the order they were enabled.
    std::sort(areas.begin(), areas.end(), [](const ScreenAreaFit* a, const ScreenAreaFit* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
    });
    for (size_t i = 0; i < areas.size(); ++i) areas[i]->Apply();
}

void ScreenAreaFit::Apply() {
    Transform* t = transform();
    const GameObject* parent = gameObject()->parent();
    if (!t || !t->isRect() || !parent || !parent->transform()->isRect()) return;
    const Rect within = static_cast<const RectTransform*>(parent->transform())->worldRect();
    // The sizes divide below; written this way, the test also turns away NaN.
    if (!(within.width > 0.0f) || !(within.height > 0.0f)) return;
    auto* rect = static_cast<RectTransform*>(t);
    // Captured once: after the first fit the anchors are computed ones, and a later read would
    // mistake them for the file's.
    if (!fitted_) {
        fileAnchorMin_ = rect->anchorMin();
        fileAnchorMax_ = rect->anchorMax();
        fitted_ = true;
    }
    const Rect target = Target();
    const glm::bvec4 edges = Edges();  // left, top, right, bottom
    // With a parent spanning 50..950 and a target 0..1000, x runs from -50/900 to 950/900, about
    // -0.056 to 1.056: anchors outside 0..1 reach past the parent.
    const glm::vec2 toMin = (target.min() - within.min()) / within.size();
    const glm::vec2 toMax = (target.max() - within.min()) / within.size();
    // Bottom (w) goes with the minimum and top (y) with the maximum, as y grows upwards.
    const glm::vec2 min{edges.x ? toMin.x : fileAnchorMin_.x, edges.w ? toMin.y : fileAnchorMin_.y};
    const glm::vec2 max{edges.z ? toMax.x : fileAnchorMax_.x, edges.y ? toMax.y : fileAnchorMax_.y};
    if (!Near(rect->anchorMin(), min) || !Near(rect->anchorMax(), max)) rect->SetAnchors(min, max);
}

}  // namespace engine
