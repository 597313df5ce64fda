/*
 * Paints the graphics of the canvases as device sprites and text, between one Begin and one End
 * per frame. Each visited graphic has its local rectangle turned into a screen placement, the clip
 * brought up to date, and is then painted as an image or a text. Clip changes are sent to the
 * device only when the rectangle differs from the current one. Best-fit font sizes are costly to
 * find, so they are cached per label across frames and dropped after long disuse.
 */
#include "engine/render/scene/detail/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/detail/LabelRuns.h"
#include "engine/render/scene/detail/SpriteNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::detail {
namespace {

// Counted in Begin calls, not in time.
constexpr uint64_t kFitKeepFrames = 600;  // a best-fit size unused this long is forgotten

FillMethod ToFill(ImageFillMethod m) {
    switch (m) {
        case ImageFillMethod::Horizontal:
            return FillMethod::Horizontal;
        case ImageFillMethod::Vertical:
            return FillMethod::Vertical;
        case ImageFillMethod::Radial360:
            return FillMethod::Radial360;
    }
    // Reached only by a value outside the enumerators above, which is then filled horizontally.
    return FillMethod::Horizontal;
}

// Exact comparison is enough: a tiny difference merely costs one more clip change.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void CanvasPainter::Begin(RenderDevice& device, const Font* font) {
    device_ = &device;
    font_ = font;
    clipped_ = false;
    counts_ = {};
    ++frame_;
    // The sweep runs once every 600 frames, so an entry can outlive the limit: one last used at
    // frame 1 is 599 old at frame 600 and stays, then goes at frame 1200. The label pointers serve
    // as keys only and are not followed here.
    if (frame_ % kFitKeepFrames == 0)
        std::erase_if(fits_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kFitKeepFrames; });
}

// Pops a clip still in force, so pushes and pops balance before the device is let go. Painting
// again needs a new Begin.
void CanvasPainter::End() {
    SetClip(nullptr);
    device_ = nullptr;
}

// Keeps at most one clip pushed: a new rectangle replaces the old one and is not nested in it.
// Null means unclipped. Neighbouring graphics under the same mask share a single push.
void CanvasPainter::SetClip(const Rect* clip) {
    if (!clip && !clipped_) return;
    if (clip && clipped_ && SameRect(*clip, clip_)) return;
    if (clipped_) device_->PopClip();
    clipped_ = clip != nullptr;
    if (clip) {
        clip_ = *clip;
        device_->PushClip(*clip);
    }
}

// Leaves out whatever could not show (no colour, no area, empty clip) before touching the device,
// so skipped graphics cause no clip changes.
void CanvasPainter::Visit(Graphic& graphic, const Rect* clip) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt || graphic.drawColor().a <= 0.0f) return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) return;  // clipped away whole

    Placement at;
    const Rect local = rt->rect();
    const glm::mat4& m = rt->localToWorldMatrix();
    const glm::vec2 ax(m[0]), ay(m[1]);
    // Lengths of the transformed axes, so rotation does not disturb the scale; the angle is taken
    // separately from the x axis.
    at.scale = {glm::length(ax), glm::length(ay)};
    if (at.scale.x <= 0.0f || at.scale.y <= 0.0f) return;
    at.rotation = std::atan2(ax.y, ax.x);
    const glm::vec2 origin(m[3]);  // the pivot: local rectangles are relative to it
    // The rectangle before rotation, which is passed on with the pivot. With the origin at x =
    // 100, local x -20, width 40 and scale 2, it starts at 60 and is 80 wide, leaving the pivot in
    // the middle.
    at.rect = {origin.x + local.x * at.scale.x, origin.y + local.y * at.scale.y, local.width * at.scale.x,
               local.height * at.scale.y};
    at.pivot = rt->pivot();
    if (at.rect.width <= 0.0f || at.rect.height <= 0.0f) return;

    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        SetClip(clip);
        PaintImage(*image, at);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        SetClip(clip);
        PaintText(*text, at);
    }
}

void CanvasPainter::PaintImage(const Image& image, const Placement& at) {
    SpriteDraw s;
    s.shape = SpriteByName(image.sprite);
    if (s.shape == SpriteShape::None) return;
    s.rect = at.rect;
    s.color = image.drawColor();
    s.rotation = at.rotation;
    s.pivot = at.pivot;
    // Radius and border are single numbers, so under uneven scale they follow the smaller axis: a
    // radius of 8 at scale (2, 3) becomes 16.
    const float unit = std::min(at.scale.x, at.scale.y);
    if (image.cornerRadius > 0.0f) s.cornerRadius = image.cornerRadius * unit;
    if (image.borderWidth > 0.0f) s.border = image.borderWidth * unit;
    if (image.imageType == ImageType::Filled) {
        s.fill.method = ToFill(image.fillMethod);
        s.fill.amount = image.fillAmount();
        s.fill.origin = image.fillOrigin;
        s.fill.clockwise = image.fillClockwise;
        // An empty fill is neither drawn nor counted.
        if (s.fill.amount <= 0.0f) return;
    }
    if (image.preserveAspect) {
        // Shapes are drawn in square cells: fit a square, keeping the pivot's share on each side.
        const float side = std::min(s.rect.width, s.rect.height);
        // A 200 x 100 box with a centred pivot becomes a 100 square moved right by 50, so the
        // pivot point stays where it was. A pivot of 0 keeps the square at the box's start.
        s.rect.x += (s.rect.width - side) * at.pivot.x;
        s.rect.y += (s.rect.height - side) * at.pivot.y;
        s.rect.width = s.rect.height = side;
    }
    device_->DrawSprite(s);
    ++counts_.images;
}

void CanvasPainter::PaintText(const Text& text, const Placement& at) {
    if (!font_ || !(text.fontSize > 0.0f)) return;
    const glm::vec4 color = text.drawColor();
    // Must precede BestFitSize, which measures runs_ and does not build them itself.
    BuildLabelRuns(text, color.a, runs_);
    CheckBudget(runs_, runsBudget_);
    if (runs_.empty()) return;
    // Font size, outline and shadow all follow the vertical scale.
    const float unit = at.scale.y;
    TextStyle style;
    style.size = text.fontSize * unit;
    style.align = HorizontalAlign(text.alignment);
    style.verticalAlign = VerticalAlign(text.alignment);
    style.wrap = text.wrap;
    style.lineSpacing = text.lineSpacing;
    if (text.outline && text.outlineWidth > 0.0f) {
        style.outlineWidth = text.outlineWidth * unit;
        style.outlineColor = text.outlineColor;
        style.outlineColor.a *= color.a;
    }
    if (text.shadow) {
        style.shadowOffset = text.shadowOffset * unit;
        style.shadowColor = text.shadowColor;
        style.shadowColor.a *= color.a;
    }
    // Comes after the other style fields are set: style.size goes in as the upper limit, and wrap
    // and line spacing affect the measuring.
    if (text.bestFit) style.size = BestFitSize(text, style, at.rect);
    if (style.size <= 0.0f) return;
    device_->DrawText(*font_, at.rect, runs_, style);
    ++counts_.labels;
}

// The largest size from minFontSize up to fontSize (both scaled) whose text fits the box; remembered per
// label until its text, box or sizes change.
float CanvasPainter::BestFitSize(const Text& text, const TextStyle& style, const Rect& box) {
    // Creates the entry on first sight of a label; the size test below tells a filled entry from a
    // new one.
    Fit& fit = fits_[&text];
    fit.lastUsed = frame_;
    const float maxSize = style.size;
    // Brings the minimum to the same scale as style.size: font size 40 drawn at 80 with a minimum
    // of 10 gives 20. The result is at least 1 unless the maximum itself is smaller. PaintText has
    // already ruled out a zero fontSize.
    const float minSize = std::min(maxSize, std::max(1.0f, text.minFontSize * style.size / text.fontSize));
    if (fit.size > 0.0f && fit.text == text.text() && fit.box == box.size() && fit.fontSize == maxSize &&
        fit.minFontSize == minSize && fit.lineSpacing == style.lineSpacing && fit.wrap == style.wrap &&
        fit.rich == text.richText())
        return fit.size;

    auto fits = [&](float size) {
        TextStyle s = style;
        s.size = size;
        const glm::vec2 need = MeasureText(*font_, runs_, s, box.width);
        // Half a unit of overhang is accepted in each direction.
        return need.x <= box.width + 0.5f && need.y <= box.height + 0.5f;
    };
    float best = minSize;
    if (fits(maxSize)) {
        best = maxSize;
    } else {
        float lo = minSize, hi = maxSize;  // lo is taken to fit: at the minimum nothing smaller is allowed
        // Halves the range until it is within 0.25: from 20 to 80 that takes eight steps. The cap
        // of twelve bounds the measuring for very large ranges. Only a size that fits moves lo, so
        // lo is the answer; if nothing fits, it remains the minimum and the text may overflow.
        for (int i = 0; i < 12 && hi - lo > 0.25f; ++i) {
            const float mid = 0.5f * (lo + hi);
            (fits(mid) ? lo : hi) = mid;
        }
        best = lo;
    }
    fit.text = text.text();
    fit.box = box.size();
    fit.fontSize = maxSize;
    fit.minFontSize = minSize;
    fit.lineSpacing = style.lineSpacing;
    fit.wrap = style.wrap;
    fit.rich = text.richText();
    fit.size = best;
    return best;
}

}  // namespace engine::detail
