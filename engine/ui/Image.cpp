/*
 * Registers the image's fields and keeps the fill amount within 0..1. The getter clamps as well as
 * the setter because Describe binds fillAmount_ directly, so a value stored that way never passes
 * through SetFillAmount.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {
// Testing v >= 0 rather than v < 0 matters: comparisons with NaN are false, which selects the 0
// branch.
float Clamp01(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
}  // namespace

ENGINE_DEFINE_TYPE(Image)

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("borderWidth", &Image::borderWidth);
}

float Image::fillAmount() const { return Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
