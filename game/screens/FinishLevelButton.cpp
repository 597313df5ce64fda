/*
 * Switches a button between two looks: a small one read from the button itself in Awake, and a
 * large one taken from the described fields. Each Update works out which look is wanted from a
 * flag set by the return event and from whether the player can move. Apply runs only when the
 * answer changes. The flag is not cleared here, so after the first return the player's state alone
 * decides.
 */
#include "game/screens/FinishLevelButton.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(FinishLevelButton)

void FinishLevelButton::Describe(engine::Fields& f) {
    f.Field("label", &FinishLevelButton::label);
    f.Field("largeAnchor", &FinishLevelButton::largeAnchor);
    f.Field("largePosition", &FinishLevelButton::largePosition);
    f.Field("largeSize", &FinishLevelButton::largeSize);
    f.Field("largeText", &FinishLevelButton::largeText);
    f.Field("largeFontSize", &FinishLevelButton::largeFontSize);
    f.Field("largeColor", &FinishLevelButton::largeColor);
    f.Field("largeTextColor", &FinishLevelButton::largeTextColor);
    f.Field("largeOutlineColor", &FinishLevelButton::largeOutlineColor);
}

// The template's look has to be read before the first Apply overwrites it. large_ starts false,
// which matches what is on screen at that point.
void FinishLevelButton::Awake() {
    player_ = PlayerControl::Instance();
    if (GameEvent* events = GameEvent::Instance())
        events->OnClickReturn.AddListener(this, &FinishLevelButton::OnClickReturn);  // held by this component
    if (transform()->isRect()) {
        const auto* rect = static_cast<const engine::RectTransform*>(transform());
        small_.anchorMin = rect->anchorMin();
        small_.anchorMax = rect->anchorMax();
        small_.pivot = rect->pivot();
        small_.position = rect->anchoredPosition();
        small_.size = rect->sizeDelta();
    }
    if (const engine::Image* plate = GetComponent<engine::Image>()) small_.color = plate->color;
    if (const engine::Text* text = label.Get()) {
        small_.text = text->text();
        small_.fontSize = text->fontSize;
        small_.textColor = text->color;
        small_.outline = text->outline;
        small_.outlineColor = text->outlineColor;
    }
}

void FinishLevelButton::OnClickReturn() { raced_ = true; }

void FinishLevelButton::Update() {
    // Without a player the answer is the small look.
    const PlayerControl* p = player_.Get();
    const bool want = raced_ && p && p->CanMove();
    if (want != large_) Apply(want);
}

void FinishLevelButton::Apply(bool large) {
    // Recorded before any part is looked up, so a missing label or image does not make Update
    // apply the look again every frame.
    large_ = large;
    if (transform()->isRect()) {
        auto* rect = static_cast<engine::RectTransform*>(transform());
        if (large) {
            // With both anchors on one point the size delta is the full size. The pivot is the
            // bottom middle, so by default the button's lower edge sits 190 units above the anchor
            // and its top at 190 + 176 = 366.
            rect->SetAnchors(largeAnchor, largeAnchor);
            rect->SetPivot({0.5f, 0.0f});
            rect->SetAnchoredPosition(largePosition);
            rect->SetSizeDelta(largeSize);
        } else {
            rect->SetAnchors(small_.anchorMin, small_.anchorMax);
            rect->SetPivot(small_.pivot);
            rect->SetAnchoredPosition(small_.position);
            rect->SetSizeDelta(small_.size);
        }
    }
    if (engine::Image* plate = GetComponent<engine::Image>()) plate->color = large ? largeColor : small_.color;
    if (engine::Text* text = label.Get()) {
        text->SetText(large ? largeText : small_.text);
        text->fontSize = large ? largeFontSize : small_.fontSize;
        text->color = large ? largeTextColor : small_.textColor;
        // The large look is outlined in any case; the small one only if the template was.
        text->outline = large || small_.outline;
        text->outlineColor = large ? largeOutlineColor : small_.outlineColor;
    }
}
