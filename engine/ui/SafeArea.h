#pragma once
// Screen areas for panels: SafeArea lays its object over the screen's safe area (Canvas::safeArea), and
// FillScreen over the whole screen, whatever the parent's rectangle. A panel's root carries SafeArea, so its
// controls and texts, anchored inside it, keep clear of notches, rounded corners and a home indicator; a
// background inside such a panel that must still reach the screen's edges carries FillScreen.
//
// Both set only their object's anchors, as fractions of the parent's rectangle: the anchored position and
// size delta stay as the file has them (0 for a panel's root), so tweens of them work as before. They apply
// when enabled, when the screen size or the insets change, and at the end of every frame (UiSystem), parents
// before children, before the layout groups.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class ScreenAreaFit : public Component {
public:
    // Fits every enabled area to the screen now, parents first.
    static void ApplyAll();

    ~ScreenAreaFit() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The rectangle to cover, in screen pixels.
    virtual Rect Target() const = 0;

private:
    void Apply();

    uint64_t serial_ = 0;
    int depth_ = 0;
    bool listed_ = false;
};

class SafeArea : public ScreenAreaFit {
    ENGINE_COMPONENT(SafeArea)
protected:
    Rect Target() const override;
};

class FillScreen : public ScreenAreaFit {
    ENGINE_COMPONENT(FillScreen)
protected:
    Rect Target() const override;
};

}  // namespace engine
