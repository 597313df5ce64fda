#pragma once
// Image: a sprite shape by name ("rounded", "circle", "coin", "lock", registered icons...; the renderer knows the
// shapes, an empty name is a plain rectangle) in a colour, whole or filled part way.
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top,
// 3 left, sweeping clockwise unless fillClockwise is off.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Filled };
enum class ImageFillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    static void Describe(Fields& f);

    std::string sprite;
    ImageType imageType = ImageType::Simple;  // "type" names the component in files
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the shape inside the rectangle without stretching
    float cornerRadius = 0.0f;    // rounded shapes, canvas units; 0 lets the renderer choose
    float borderWidth = 0.0f;     // outlined shapes (rings), canvas units; 0 is filled

    // Always within 0..1, whatever was set or loaded.
    float fillAmount() const;
    void SetFillAmount(float amount);
    // The part shown: fillAmount for a filled image, 1 for a simple one.
    float visibleFraction() const { return imageType == ImageType::Filled ? fillAmount() : 1.0f; }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
