#pragma once
// Canvas: the root of a screen-space UI. Its object's RectTransform covers the screen: world coordinates
// under it are screen pixels with the origin at the bottom left, while its own units are the screen's
// pixels divided by the scale factor (a CanvasScaler on the same object sets it; 1 without one).
//
// Drawing a canvas (the renderer's contract):
//   - canvases in activeCanvases() order, lowest sortOrder first (equal orders: the one enabled first);
//   - in each, objects depth-first in child order, parents before children, earlier siblings before later,
//     skipping inactive objects; every active and enabled Graphic on an object is drawn, in component order;
//   - each graphic is clipped by every active and enabled RectMask on its object and its ancestors.
//   WalkCanvas (UiWalk.h) visits graphics in exactly this order with their clip rectangle.
// A canvas below another canvas is a plain part of its parent's tree: it is neither resized nor listed.
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Fields;

// Pixels along each edge of the screen that controls and text keep clear of: a notch, rounded corners, a
// home indicator. The screen's background still reaches the edges.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr int kExecutionOrder = -50;  // sized before the widgets under it wake
    static void Describe(Fields& f);

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    // Screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }
    // The canvas size in its own units (the screen size divided by the scale factor).
    glm::vec2 size() const;
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;

    // Resizes the canvas to the current screen and scale; true when anything changed. Called when the
    // screen size changes, when the canvas is enabled, and by UiSystem at the end of every frame.
    bool ApplyScreen();

    // The screen size in pixels, given by the platform (1080x1920 until told). Resizes every canvas now.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 screenSize();
    // The screen's safe insets, given by the platform (none until told; negative values are refused with an
    // error). Resizes every canvas now; SafeArea objects follow at once and at the end of every frame.
    static void SetSafeInsets(SafeInsets insets);
    static SafeInsets safeInsets();
    // The screen less its insets, in screen pixels; insets wider than the screen leave one pixel.
    static Rect safeArea();
    // Enabled root canvases in drawing order.
    static std::span<Canvas* const> activeCanvases();
    // The root canvas above an object (itself included); nullptr when it is on none.
    static Canvas* RootCanvasOf(const GameObject* object);

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SortCanvases();

    int sortOrder_ = 0;
    float scaleFactor_ = 1.0f;
    uint64_t enableSerial_ = 0;  // ties between equal sort orders
    bool listed_ = false;
};

}  // namespace engine
