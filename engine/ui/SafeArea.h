#pragma once
// Screen areas for panels: SafeArea lays its object over the screen's safe area (Canvas::safeArea), and
// FillScreen over the whole screen, whatever the parent's rectangle. A panel's root carries SafeArea, so its
// controls and texts, anchored inside it, keep clear of notches, rounded corners and a home indicator; a
// background inside such a panel that must still reach the screen's edges carries FillScreen. A FillScreen
// can reach only some edges (a banner along the top: "bottom": false), keeping the file's anchors on the
// others.
//
// Both set only their object's anchors, as fractions of the parent's rectangle: the anchored position and
// size delta stay as the file has them (0 for a panel's root), so tweens of them work as before. They apply
// when enabled, when the screen size or the insets change, and at the end of every frame (UiSystem), parents
// before children, before the layout groups.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Fields;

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
    // Which of its edges (left, top, right, bottom) go to the target's; the others keep the file's anchors.
    virtual glm::bvec4 Edges() const { return glm::bvec4(true); }

private:
    void Apply();

    glm::vec2 fileAnchorMin_{0.0f}, fileAnchorMax_{0.0f};  // as the object had them before the first fit
    bool fitted_ = false;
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
public:
    static void Describe(Fields& f);
    bool left = true, top = true, right = true, bottom = true;  // the edges that reach the screen's

protected:
    Rect Target() const override;
    glm::bvec4 Edges() const override { return {left, top, right, bottom}; }
};

}  // namespace engine
