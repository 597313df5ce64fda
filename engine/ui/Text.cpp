/*
 * Setters store the text, the rich text switch or the sprite names and mark the cache dirty;
 * parsing waits until spans() asks the cache for the result. A span holds an offset and length
 * into text_ or an index into spriteSet_, so the Span functions need spans taken after the last
 * change.
 */
#include "engine/ui/Text.h"

#include <iterator>

#include "engine/core/Describe.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {

ENGINE_DEFINE_TYPE(Text)

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText_)
        .Field("spriteSet", &Text::spriteSet_)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadow", &Text::shadow)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
}

void Text::SetText(std::string_view text) {
    // An equal text keeps the parsed spans, so setting the same string repeatedly costs only a
    // comparison.
    if (text == text_) return;
    text_.assign(text);
    cache_.MarkDirty();
}

void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    cache_.MarkDirty();
}

void Text::SetSpriteSet(std::vector<std::string> sprites) {
    spriteSet_.assign(std::make_move_iterator(sprites.begin()), std::make_move_iterator(sprites.end()));
    cache_.MarkDirty();
}

std::span<const TextSpan> Text::spans() const { return cache_.Get(text_, richText_, spriteSet_.size(), this); }

std::string_view Text::SpanText(const TextSpan& span) const {
    if (span.sprite >= 0) return {};
    // The view points into text_, so it is good only until the text changes.
    return std::string_view(text_).substr(span.begin, span.length);
}

std::string_view Text::SpanSprite(const TextSpan& span) const {
    if (span.sprite < 0 || static_cast<size_t>(span.sprite) >= spriteSet_.size()) return {};
    return spriteSet_[static_cast<size_t>(span.sprite)];
}

glm::vec4 Text::SpanColor(const TextSpan& span) const { return SpanDrawColor(span, drawColor()); }

std::string Text::plainText() const { return engine::PlainText(text_, spans()); }

glm::vec4 SpanDrawColor(const TextSpan& span, const glm::vec4& labelColor) {
    if (!span.hasColor) return labelColor;
    // The label's rgb does not tint a coloured span, only its alpha counts: span alpha 0.5 in a
    // label at 0.5 gives 0.25, so fading the label fades every span.
    return {span.color.r, span.color.g, span.color.b, span.color.a * labelColor.a};
}

}  // namespace engine
