#pragma once
// Slider: a value between minValue and maxValue, shown by the fill (its anchors span the filled part of
// its parent) and the handle (anchored at the value's point). A press sets the value at the pointer and a
// drag follows it; pressing on the handle keeps the handle's offset to the pointer.
#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    static void Describe(Fields& f);

    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Signal<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screenPoint);
    int axis() const;
    bool reversed() const;

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace engine
