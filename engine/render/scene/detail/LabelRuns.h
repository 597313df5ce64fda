#pragma once
// Turning a label's parsed spans (Text, WorldText) into the renderer's text runs.
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/scene/detail/SpriteNames.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine::detail {

// Fills `out` (cleared first) with one run per span. Text runs view the label's own text, so they are good
// until the label changes. Icons keep their painted colours (white, with the label's alpha) unless the
// span sets a colour; mask sprites take the span's colour like the text around them.
template <class Label>
void BuildLabelRuns(const Label& label, float labelAlpha, std::vector<TextRun>& out) {
    out.clear();
    for (const TextSpan& span : label.spans()) {
        TextRun run;
        if (span.sprite >= 0) {
            run.sprite = SpriteByName(label.SpanSprite(span));
            if (run.sprite == SpriteShape::None) continue;
            run.color = IsIconShape(run.sprite) && !span.hasColor ? glm::vec4(1.0f, 1.0f, 1.0f, labelAlpha)
                                                                  : label.SpanColor(span);
        } else {
            run.text = label.SpanText(span);
            if (run.text.empty()) continue;
            run.color = label.SpanColor(span);
        }
        out.push_back(run);
    }
}

inline TextAlign HorizontalAlign(TextAnchor a) {
    const float x = AnchorFraction(a).x;
    return x < 0.25f ? TextAlign::Left : x > 0.75f ? TextAlign::Right : TextAlign::Center;
}

inline TextVAlign VerticalAlign(TextAnchor a) {
    const float y = AnchorFraction(a).y;
    return y > 0.75f ? TextVAlign::Top : y < 0.25f ? TextVAlign::Bottom : TextVAlign::Middle;
}

}  // namespace engine::detail
