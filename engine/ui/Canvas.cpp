/*
 * Keeps the enabled root canvases in one sorted list and fits each to the screen. Screen size and
 * safe insets are shared by all canvases; setting new ones refits every listed canvas first and
 * then calls ScreenAreaFit::ApplyAll. A canvas joins the list in OnEnable and leaves it in
 * OnDisable, so one enabled later picks up the current values at that point.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"

namespace engine {
namespace {
// Raw pointers that own nothing: a canvas must leave the list before it dies, which the destructor
// sees to.
std::vector<Canvas*>& Listed() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
glm::ivec2 gScreen{1080, 1920};
SafeInsets gInsets;
uint64_t gEnableSerial = 0;
}  // namespace

ENGINE_DEFINE_TYPE(Canvas)

void Canvas::Describe(Fields& f) { f.Field("sortOrder", &Canvas::sortOrder_); }

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

glm::vec2 Canvas::size() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : glm::vec2(0.0f);
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps climbing after a hit, so the outermost canvas wins; the object's own canvas counts, and
// the result is null when there is none.
Canvas* Canvas::RootCanvasOf(const GameObject* object) {
    Canvas* found = nullptr;
    for (const GameObject* o = object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    SortCanvases();
}

// Equal orders fall back to the enable serial, so the canvas enabled last comes last; std::sort
// alone would not keep ties in order.
void Canvas::SortCanvases() {
    auto& list = Listed();
    std::sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
        return a->enableSerial_ < b->enableSerial_;
    });
}

std::span<Canvas* const> Canvas::activeCanvases() { return Listed(); }

void Canvas::OnEnable() {
    if (!rectTransform()) {
        Log::Error("Canvas needs a UI object (one made with a RectTransform); it is ignored", this);
        return;
    }
    if (!isRootCanvas()) return;
    enableSerial_ = ++gEnableSerial;
    Listed().push_back(this);
    listed_ = true;
    SortCanvases();
    ApplyScreen();
}

Canvas::~Canvas() { OnDisable(); }

void Canvas::OnDisable() {
    // Nested or rejected canvases were never listed, and the destructor may call this a second
    // time; both stop here.
    if (!listed_) return;
    auto& list = Listed();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

// Sizes the root so that size times scale covers the screen, and returns whether anything was
// written. With a 1080x1920 screen, scale 2 and pivot (0.5, 0.5), the position is (540, 960) and
// the size 540x960, which scales back to 1080x1920.
bool Canvas::ApplyScreen() {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    const glm::vec2 screen{std::max(gScreen.x, 1), std::max(gScreen.y, 1)};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float scale =
        scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(screen, safeArea().size()) : 1.0f;
    bool changed = false;
    if (scale != scaleFactor_) {
        scaleFactor_ = scale;
        changed = true;
    }
    const glm::vec3 localScale{scale, scale, 1.0f};
    if (rt->localScale() != localScale) {
        rt->SetLocalScale(localScale);
        changed = true;
    }
    // The pivot stays where the file put it; the position puts the rectangle on [0, w] x [0, h].
    const glm::vec3 position{rt->pivot() * screen, 0.0f};
    if (rt->localPosition() != position) {
        rt->SetLocalPosition(position);
        changed = true;
    }
    const glm::vec2 size = screen / scale;
    if (rt->sizeDelta() != size) {
        rt->SetSizeDelta(size);  // a root's anchors span nothing: its size is its size delta
        changed = true;
    }
    return changed;
}

void Canvas::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Canvas::SetScreenSize: the size must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    gScreen = {width, height};
    for (Canvas* c : Listed()) c->ApplyScreen();
    ScreenAreaFit::ApplyAll();
}

glm::ivec2 Canvas::screenSize() { return gScreen; }

void Canvas::SetSafeInsets(SafeInsets insets) {
    if (insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0) {
        Log::Error("Canvas::SetSafeInsets: insets must not be negative, got " + std::to_string(insets.left) + "," +
                   std::to_string(insets.top) + "," + std::to_string(insets.right) + "," +
                   std::to_string(insets.bottom));
        return;
    }
    if (insets == gInsets) return;
    gInsets = insets;
    for (Canvas* c : Listed()) c->ApplyScreen();
    ScreenAreaFit::ApplyAll();
}

SafeInsets Canvas::safeInsets() { return gInsets; }

Rect Canvas::safeArea() {
    // Each side keeps at least one pixel, whatever the insets say.
    const auto side = [](int screen, int before, int after, float& start, float& length) {
        // Widened to 64 bits so large insets cannot overflow the subtraction. A screen side of
        // 1920 with 100 before and 50 after gives start 100 and length 1770.
        const int64_t room = static_cast<int64_t>(screen) - before - after;
        if (room >= 1) {
            start = static_cast<float>(before);
            length = static_cast<float>(room);
        } else {
            // Reached when the insets meet or overlap; the clamp keeps the start on the screen.
            // For a side of 100, insets 80 and 30 give start 80, while 150 before gives start 99.
            start = static_cast<float>(std::clamp<int64_t>(before, 0, std::max(screen - 1, 0)));
            length = 1.0f;
        }
    };
    Rect r;
    side(gScreen.x, gInsets.left, gInsets.right, r.x, r.width);
    // Bottom is the `before` side here, so y is measured up from the lower edge.
    side(gScreen.y, gInsets.bottom, gInsets.top, r.y, r.height);
    return r;
}

}  // namespace engine
