/*
 * Turns a pointer position along one axis into a value and shows it through the anchors of a fill
 * and a handle. SetFromPointer computes a 0..1 fraction, SetNormalizedValue maps it to the range,
 * and Set clamps it, drops unchanged values, moves the visuals and then signals. Changing the
 * range or the rounding sends the current value through Set again.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {
RectTransform* RectOf(GameObject* o) {
    return o && o->transform()->isRect() ? static_cast<RectTransform*>(o->transform()) : nullptr;
}
RectTransform* ParentRectOf(GameObject* o) { return o ? RectOf(o->parent()) : nullptr; }
}  // namespace

ENGINE_DEFINE_TYPE(Slider)

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_);
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN compares unequal to itself and would pass through the clamp.
    if (!(v == v)) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == value_) return;
    // Value and visuals are updated before the signal, so a listener sees the new state.
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early if the value still fits, yet its fraction may differ: 5 in 0..10 is 0.5,
    // but 0 when the minimum becomes 5.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = ClampValue(value_);  // loaded values are taken as they are, so bring them in range once
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = RectOf(fillRect.Get())) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        // At 0.3 the fill spans anchors 0..0.3, or 0.7..1 when reversed; the other axis stays at
        // full stretch.
        if (reversed()) lo[a] = 1.0f - n;
        else hi[a] = n;
        if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = RectOf(handleRect.Get())) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        // Both anchors meet at one point on the sliding axis, so the handle moves without
        // stretching.
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 p) {
    // Measures along the handle's parent, else the fill's parent, else the slider's own rectangle.
    RectTransform* area = ParentRectOf(handleRect.Get());
    if (!area) area = ParentRectOf(fillRect.Get());
    if (!area) area = static_cast<RectTransform*>(transform()->isRect() ? transform() : nullptr);
    if (!area) return;
    const Rect r = area->worldRect();
    const int a = axis();
    const float span = a == 0 ? r.width : r.height;
    if (span <= 0.0f) return;
    // An area starting at 100 and 200 wide, with the pointer at 160 and a grab offset of 10, gives
    // (150 - 100) / 200 = 0.25.
    float t = ((p - grabOffset_)[a] - r.min()[a]) / span;
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isInteractable()) return;
    // Cleared for each press, so that a press beside the handle brings its centre to the pointer.
    grabOffset_ = glm::vec2(0.0f);
    if (RectTransform* handle = RectOf(handleRect.Get())) {
        const Rect hr = handle->worldRect();
        if (hr.Contains(e.position)) {
            // Remembers where the handle was held, so the first drag does not make its centre jump
            // to the pointer.
            grabOffset_ = e.position - hr.center();
            return;  // grabbing the handle does not move it
        }
    }
    SetFromPointer(e.position);
}

// Needs no setup: OnPointerDown has already set the grab offset that OnDrag uses.
void Slider::OnBeginDrag(const PointerEventData&) {}

void Slider::OnDrag(const PointerEventData& e) {
    if (isInteractable()) SetFromPointer(e.position);
}

void Slider::OnEndDrag(const PointerEventData&) {}

}  // namespace engine
