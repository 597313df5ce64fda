#pragma once
// Tweens of UI values, on top of the float tween: the alpha of a graphic (Text, Image) or a world label,
// an image's fill amount and a slider's value. Each tween belongs to the component it drives and ends,
// without completing, when that component is destroyed. A null target logs an error and gives a dead handle.
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class Image;
class Slider;
class WorldText;

class UiTween {
public:
    UiTween() = delete;

    static TweenHandle Fade(Graphic* target, float endAlpha, float duration);
    static TweenHandle Fade(WorldText* target, float endAlpha, float duration);
    static TweenHandle FillAmount(Image* target, float end, float duration);
    // The slider fires onValueChanged on every step that changes its value.
    static TweenHandle Value(Slider* target, float end, float duration);
};

}  // namespace engine
