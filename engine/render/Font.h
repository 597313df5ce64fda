#pragma once
// A TrueType font rendered from one signed-distance-field atlas, so a single atlas serves every size
// and outlines come from the same texture. Glyphs are baked on first use.
// Not thread-safe: use a font from the thread that renders.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class FontWeight { Regular, Bold };

// A glyph's quad relative to the pen on the baseline, y up, in atlas pixels at Font::kBakeSize.
struct FontGlyph {
    float advance = 0.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // quad corners, padding included
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  // atlas coordinates of (x0, y0) and (x1, y1)
    bool visible = false;                              // false for spaces
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;    // pixel height the distance field is baked at
    static constexpr int kPadding = 8;           // atlas pixels of distance kept around each glyph
    static constexpr int kAtlasSize = 1024;
    // Distance field: 0.5 is the glyph's edge; one atlas pixel of distance is this much of the 0..1 range.
    static constexpr float kDistancePerPixel = 16.0f / 255.0f;

    // Null, with an error log, when the file cannot be read or is not a font.
    static std::unique_ptr<Font> LoadFile(const std::string& path);
    // Why the file cannot serve as a font ("cannot be read", "is not a TrueType font"), or empty when it
    // can; nothing is logged.
    static std::string Problem(const std::string& path);
    // The default fonts' file names, as a font folder holds them.
    static const char* DefaultFileName(FontWeight weight) {
        return weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    }
    // DejaVu Sans (Bold or Book) from the system's font folders or $SNACK_FONT_DIR.
    static std::unique_ptr<Font> LoadDefault(FontWeight weight = FontWeight::Bold);
    // Where LoadDefault looks; empty when none of the places has the file.
    static std::string FindDefaultFile(FontWeight weight);
    // The process-wide default font of a weight, loaded on first use and kept for the run; null (logged
    // once) when it cannot be found.
    static const Font* Shared(FontWeight weight = FontWeight::Bold);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Vertical metrics at a pixel size: ascent above the baseline, descent below it (negative).
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;

    // The glyph for a code point; one the font lacks shows as '?'.
    const FontGlyph& Glyph(uint32_t codepoint) const;
    // Bakes the glyphs of a string that are not baked yet, in the order first use would (a caller can pay
    // for a label's glyphs before the frame that shows it). Glyphs are baked one by one on the caller's
    // thread: made on up to eight threads, the first picture and a scene change measured no faster.
    void BakeAhead(std::string_view utf8) const;
    // Pen adjustment between two code points, in pixels at the size.
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // Width of the widest line and height of all lines ('\n' breaks lines), no wrapping.
    glm::vec2 MeasureText(std::string_view utf8, float size) const;

    // One-channel atlas, kAtlasSize square, row 0 at v = 0. The version grows whenever glyphs are added.
    const uint8_t* atlasPixels() const;
    uint32_t atlasVersion() const;
    // Unique per font object in this process; devices key their textures by it.
    uint32_t id() const { return id_; }
    const std::string& path() const { return path_; }

private:
    struct Impl;
    Font();
    std::unique_ptr<Impl> impl_;
    uint32_t id_;
    std::string path_;
};

}  // namespace engine
