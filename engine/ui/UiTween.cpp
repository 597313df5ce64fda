/*
 * Turns each UI value into a float tween by giving Tween::Float a getter and a setter on the
 * target, which is passed as the tween's owner too. Every function checks the target first, since
 * the lambdas dereference it unchecked.
 */
#include "engine/ui/UiTween.h"

#include "engine/base/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {
// True means the caller must stop; `what` is the function's name for the log line.
bool Refuse(const void* target, const char* what) {
    if (target) return false;
    Log::Error(std::string("UiTween::") + what + ": the target is null");
    return true;
}
}  // namespace

// The lambdas hold raw pointers: the tween is owned by the same component and ends before it is freed.

TweenHandle UiTween::Fade(Graphic* target, float endAlpha, float duration) {
    if (Refuse(target, "Fade")) return {};
    return Tween::Float(target, [target] { return target->alpha(); }, [target](float a) { target->SetAlpha(a); },
                        endAlpha, duration);
}

// WorldText is not a Graphic, so it needs its own overload.
TweenHandle UiTween::Fade(WorldText* target, float endAlpha, float duration) {
    if (Refuse(target, "Fade")) return {};
    return Tween::Float(target, [target] { return target->alpha(); }, [target](float a) { target->SetAlpha(a); },
                        endAlpha, duration);
}

TweenHandle UiTween::FillAmount(Image* target, float end, float duration) {
    if (Refuse(target, "FillAmount")) return {};
    return Tween::Float(target, [target] { return target->fillAmount(); },
                        [target](float v) { target->SetFillAmount(v); }, end, duration);
}

TweenHandle UiTween::Value(Slider* target, float end, float duration) {
    if (Refuse(target, "Value")) return {};
    // SetValue clamps and rounds: with wholeNumbers a step to 1.2 is kept as 1, and fires nothing
    // if the slider already stands at 1.
    return Tween::Float(target, [target] { return target->value(); }, [target](float v) { target->SetValue(v); }, end,
                        duration);
}

}  // namespace engine
