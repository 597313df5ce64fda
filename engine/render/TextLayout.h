#pragma once
// Text layout over a Font: runs of coloured text and inline sprites, broken into lines at '\n' (and at
// spaces when wrapping), aligned inside a box. Positions are y up, like the rest of 2D; in 3D the same
// numbers are world units on the text's plane. Reuses its buffers: no allocation once warmed up.
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteShape.h"

namespace engine {

class Font;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

// One piece of a label: text in one colour, or (when sprite is set) one inline sprite.
// The text must stay alive for the call it is passed to.
struct TextRun {
    std::string_view text;
    glm::vec4 color{1.0f};
    SpriteShape sprite = SpriteShape::None;
    float spriteScale = 1.0f;  // the sprite's height as a fraction of the font size
};

struct TextStyle {
    float size = 36.0f;  // em size in pixels (world units for 3D text)
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    bool wrap = false;         // break at spaces to fit the box's width
    float lineSpacing = 1.0f;  // multiple of the font's line height
    // Outline around every glyph; up to about Font::kPadding * size / Font::kBakeSize wide.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A copy of the text drawn behind it, offset (y up); none while the offset is zero.
    glm::vec2 shadowOffset{0.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};

struct LaidGlyph {
    Rect quad;  // where the glyph (distance-field padding included) or sprite goes
    Rect uv;    // the glyph's part of the font atlas; unused for sprites
    glm::vec4 color{1.0f};
    SpriteShape sprite = SpriteShape::None;  // None for a font glyph
};

class TextLayout {
public:
    // Room for texts of up to `glyphs` characters, so a longer label than any before does not grow the
    // lists mid-frame.
    void Reserve(size_t glyphs);
    // The characters it has room for: as reserved, or as the longest text so far grew it.
    size_t capacity() const { return items_.capacity(); }
    // Lays the runs out inside the box. A box of zero size aligns the text around its corner point.
    void Build(const Font& font, std::span<const TextRun> runs, const TextStyle& style, const Rect& box);

    std::span<const LaidGlyph> glyphs() const { return glyphs_; }
    // Width of the widest line and height from the first line's ascent to the last line's descent.
    glm::vec2 size() const { return size_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    struct Item {
        float x = 0.0f, advance = 0.0f;
        Rect quad;  // relative to the pen on the baseline
        Rect uv;
        glm::vec4 color{1.0f};
        SpriteShape sprite = SpriteShape::None;
        bool visible = false, space = false;
    };
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    // Build's two steps: the runs as items on lines (wrapped to the box when asked), then the lines
    // aligned in the box as glyphs.
    void BreakIntoLines(const Font& font, std::span<const TextRun> runs, const TextStyle& style, const Rect& box);
    void PlaceLines(const Font& font, const TextStyle& style, const Rect& box);
    void CloseLine(size_t begin, size_t end);

    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
    glm::vec2 size_{0.0f};
};

// The size a text takes (see TextLayout::Size); wraps at maxWidth when the style wraps and maxWidth > 0.
glm::vec2 MeasureText(const Font& font, std::span<const TextRun> runs, const TextStyle& style, float maxWidth = 0.0f);
glm::vec2 MeasureText(const Font& font, std::string_view text, const TextStyle& style, float maxWidth = 0.0f);

}  // namespace engine
