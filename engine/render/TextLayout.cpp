/*
 * Turns runs of text and sprites into positioned quads in two passes that share items_ and lines_.
 * The first walks the runs with a pen, storing characters and sprites as items whose x counts from
 * their line's start, and closes lines as index ranges into items_. The second needs the finished
 * line widths to align, and writes the visible items to glyphs_ in box coordinates. MeasureText
 * runs the same passes and keeps only the size.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/detail/Utf8.h"

namespace engine {

// `end` is exclusive. An empty line, or one of spaces alone, keeps width 0 but still counts as a
// line.
void TextLayout::CloseLine(size_t begin, size_t end) {
    // Trailing spaces take no width, so wrapped and aligned lines end at their last visible character.
    float width = 0.0f;
    for (size_t k = end; k > begin; --k) {
        if (!items_[k - 1].space) {
            width = items_[k - 1].x + items_[k - 1].advance;
            break;
        }
    }
    lines_.push_back({begin, end, width});
}

void TextLayout::Build(const Font& font, std::span<const TextRun> runs, const TextStyle& style, const Rect& box) {
    // Lines index into items_, so the lists are emptied together; clear() keeps their capacity for
    // the next text.
    items_.clear();
    lines_.clear();
    glyphs_.clear();
    BreakIntoLines(font, runs, style, box);
    PlaceLines(font, style, box);
}

void TextLayout::BreakIntoLines(const Font& font, std::span<const TextRun> runs, const TextStyle& style,
                                const Rect& box) {
    const float size = style.size;
    const float scale = size / Font::kBakeSize;
    const bool wrap = style.wrap && box.width > 0.0f;
    const float ascent = font.Ascent(size), descent = font.Descent(size);

    float pen = 0.0f;
    size_t lineBegin = 0;
    size_t breakAt = 0;  // first item after the line's last space; 0 (or lineBegin) when there is none
    uint32_t prev = 0;

    auto place = [&](Item item) {
        // A line breaks only after a space it already holds, so a word wider than the box
        // overflows it. The small slack keeps rounding from wrapping a line that just fits.
        if (wrap && !item.space && breakAt > lineBegin && pen + item.advance > box.width + 1e-3f) {
            CloseLine(lineBegin, breakAt);
            // The word begun at breakAt moves down with the new item. In a box 50 wide, "aaa bb"
            // with letters of 10 and a space of 5 overflows at the second b (45 + 10): the shift
            // is 35, the first b goes to 0 and the second to 10.
            const float shift = breakAt < items_.size() ? items_[breakAt].x : item.x;
            for (size_t k = breakAt; k < items_.size(); ++k) items_[k].x -= shift;
            pen -= shift;
            item.x -= shift;
            lineBegin = breakAt;
        }
        items_.push_back(item);
        pen += item.advance;
        if (item.space) breakAt = items_.size();
    };

    for (const TextRun& run : runs) {
        if (run.sprite != SpriteShape::None) {
            Item item;
            const float h = run.spriteScale * size;
            const float mid = (ascent + descent) * 0.5f;
            item.x = pen;
            item.advance = h * 1.08f;
            // The sprite is centred between ascent and descent, with 4% of its height free on each
            // side: at h = 50 it advances 54 and starts 2 in.
            item.quad = {h * 0.04f, mid - h * 0.5f, h, h};
            item.color = run.color;
            item.sprite = run.sprite;
            item.visible = true;
            place(item);
            prev = 0;
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            const uint32_t cp = detail::DecodeUtf8(run.text, i);
            if (cp == '\n') {
                CloseLine(lineBegin, items_.size());
                lineBegin = breakAt = items_.size();
                pen = 0.0f;
                prev = 0;
                continue;
            }
            const FontGlyph& g = font.Glyph(cp);
            // Because prev outlives a run, kerning also applies across a colour change; a sprite
            // or newline resets it.
            if (prev) pen += font.Kerning(prev, cp, size);
            Item item;
            item.x = pen;
            item.advance = g.advance * scale;
            item.quad = {g.x0 * scale, g.y0 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
            item.uv = {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
            item.color = run.color;
            item.visible = g.visible;
            item.space = cp == ' ' || cp == '\t';
            place(item);
            prev = cp;
        }
    }
    // Runs unconditionally, so even empty text has one line and a line's height.
    CloseLine(lineBegin, items_.size());
}

void TextLayout::PlaceLines(const Font& font, const TextStyle& style, const Rect& box) {
    const float size = style.size;
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    const float lineHeight = font.LineHeight(size) * style.lineSpacing;
    const auto lineCount = static_cast<float>(lines_.size());
    float widest = 0.0f;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    size_ = {widest, (lineCount - 1.0f) * lineHeight + (ascent - descent)};

    float top = box.y + box.height;
    if (style.verticalAlign == TextVAlign::Middle) top = box.y + box.height * 0.5f + size_.y * 0.5f;
    if (style.verticalAlign == TextVAlign::Bottom) top = box.y + size_.y;

    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float left = box.x;
        if (style.align == TextAlign::Center) left = box.x + (box.width - line.width) * 0.5f;
        if (style.align == TextAlign::Right) left = box.x + box.width - line.width;
        // With y up, later lines have smaller baselines: top 200, ascent 28 and line height 40
        // give 172, then 132.
        const float baseline = top - ascent - static_cast<float>(l) * lineHeight;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& item = items_[k];
            if (!item.visible) continue;
            LaidGlyph g;
            g.quad = {left + item.x + item.quad.x, baseline + item.quad.y, item.quad.width, item.quad.height};
            g.uv = item.uv;
            g.color = item.color;
            g.sprite = item.sprite;
            glyphs_.push_back(g);
        }
    }
}

void TextLayout::Reserve(size_t glyphs) {
    items_.reserve(glyphs);
    glyphs_.reserve(glyphs);
    // Guesses eight glyphs to a line; text with more lines still fits by growing the list.
    lines_.reserve(glyphs / 8 + 1);
}

glm::vec2 MeasureText(const Font& font, std::span<const TextRun> runs, const TextStyle& style, float maxWidth) {
    // One scratch layout per thread keeps its buffers between calls without locking.
    thread_local TextLayout scratch;
    scratch.Build(font, runs, style, {0.0f, 0.0f, style.wrap ? std::max(maxWidth, 0.0f) : 0.0f, 0.0f});
    return scratch.size();
}

glm::vec2 MeasureText(const Font& font, std::string_view text, const TextStyle& style, float maxWidth) {
    const TextRun run{text};
    return MeasureText(font, std::span<const TextRun>(&run, 1), style, maxWidth);
}

}  // namespace engine

