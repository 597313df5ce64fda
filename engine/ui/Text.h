#pragma once
// Text: a label on a canvas. Sizes are canvas units. With richText the text is split into coloured spans
// and inline sprites (RichText.h) once per change, when first read after it. Labels take no presses
// unless raycastTarget is set: a button's label passes the press on to the button under it.
//
// Drawing: for each of spans(), SpanText() in SpanColor(), or for a sprite span the shape SpanSprite()
// (a name from spriteSet) about fontSize high; laid out inside the rectangle by alignment.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/List.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    static void Describe(Fields& f);
    Text() { raycastTarget = false; }

    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;          // break lines at spaces to fit the width
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 2.0f;
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{2.0f, -2.0f};
    // Shrinks the size from fontSize down to minFontSize until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10.0f;

    const std::string& text() const { return text_; }
    // Copied into the label's own buffer, which keeps its room: a label rewritten every second does not
    // allocate once it has held its longest text.
    void SetText(std::string_view text);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    const List<std::string>& spriteSet() const { return spriteSet_; }
    void SetSpriteSet(std::vector<std::string> sprites);

    std::span<const TextSpan> spans() const;
    std::string_view SpanText(const TextSpan& span) const;
    // The shape name of a sprite span; empty for text.
    std::string_view SpanSprite(const TextSpan& span) const;
    // The span's colour (its own, or the label's) with the label's alpha and tint applied.
    glm::vec4 SpanColor(const TextSpan& span) const;
    // The text as shown, without tags and sprites.
    std::string plainText() const;

private:
    std::string text_;
    bool richText_ = true;
    List<std::string> spriteSet_;
    RichTextCache cache_;
};

// The colour a span is drawn in for a label of this colour (alpha and tint included).
glm::vec4 SpanDrawColor(const TextSpan& span, const glm::vec4& labelColor);

}  // namespace engine
