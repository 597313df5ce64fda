#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/base/Log.h"
#include "engine/render/detail/FontCheck.h"
#include "engine/render/detail/Utf8.h"

namespace engine {
namespace {

constexpr uint32_t kFirstAscii = 32, kLastAscii = 126;
constexpr int kAsciiCount = kLastAscii - kFirstAscii + 1;

std::atomic<uint32_t> nextFontId{1};

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool ok = size > 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

bool FileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

struct Font::Impl {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    float unitsToBake = 0.0f;  // font units to atlas pixels
    float unitsPerEm = 1.0f;
    int ascent = 0, descent = 0, lineGap = 0;

    std::vector<uint8_t> atlas;
    int penX = 1, penY = 1, rowHeight = 0;  // shelf packer
    bool full = false;
    bool badBox = false;  // warned once about a glyph whose box does not fit
    uint32_t version = 1;

    // Glyphs and kerning are made on first use: a font loads at once, and a screen pays for the
    // characters it shows (a whole ASCII bake and kerning table cost tens of milliseconds).
    std::array<FontGlyph, kAsciiCount> ascii{};
    std::array<bool, kAsciiCount> asciiBaked{};
    std::unordered_map<uint32_t, FontGlyph> others;
    FontGlyph blank{};
    static constexpr int16_t kKernUnknown = INT16_MIN;
    std::array<int16_t, kAsciiCount * kAsciiCount> asciiKern{};  // font units

    // The costly half of baking a glyph: its distance field.
    struct Field {
        enum class Kind { Made, Blank, BadOutline, BadBox } kind = Kind::Blank;
        unsigned char* sdf = nullptr;  // made by stb; Bake frees it
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };
    Field MakeField(int glyph) const;

    FontGlyph Bake(uint32_t codepoint);
    const FontGlyph& Get(uint32_t codepoint);
    void BakeAhead(std::string_view utf8);
    // The glyph a character maps to, or 0 (missing) when the map names a glyph the font does not have
    // (a 32-bit map may even give a negative one): stb would read its metrics outside their table.
    int GlyphIndex(uint32_t codepoint) const {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        return glyph >= 0 && glyph < info.numGlyphs ? glyph : 0;
    }
    int PairKern(uint32_t a, uint32_t b) const {
        if (!info.kern && !info.gpos) return 0;
        return stbtt_GetGlyphKernAdvance(&info, GlyphIndex(a), GlyphIndex(b));
    }
    float KernUnits(uint32_t a, uint32_t b) {
        if (a >= kFirstAscii && a <= kLastAscii && b >= kFirstAscii && b <= kLastAscii) {
            int16_t& k = asciiKern[(a - kFirstAscii) * kAsciiCount + (b - kFirstAscii)];
            if (k == kKernUnknown) k = static_cast<int16_t>(PairKern(a, b));
            return k;
        }
        return static_cast<float>(PairKern(a, b));
    }
};

Font::Impl::Field Font::Impl::MakeField(int glyph) const {
    Field f;
    // A damaged font can give a glyph an upside-down box (the distance field's size then wraps round to a
    // huge allocation) or one many ems across (whose field takes seconds to make, and fills the atlas):
    // such a glyph shows as a blank. Real glyphs stay well within four ems.
    if (!detail::CheckGlyphOutline(data.data(), data.size(), static_cast<size_t>(info.fontstart), glyph)) {
        f.kind = Field::Kind::BadOutline;
        return f;
    }
    constexpr int kMaxSide = static_cast<int>(4.0f * kBakeSize);
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, unitsToBake, unitsToBake, &bx0, &by0, &bx1, &by1);
    if (bx1 < bx0 || by1 < by0 || bx1 - bx0 > kMaxSide || by1 - by0 > kMaxSide) {
        f.kind = Field::Kind::BadBox;
        return f;
    }
    f.sdf = stbtt_GetGlyphSDF(&info, unitsToBake, glyph, kPadding, 128, kDistancePerPixel * 255.0f, &f.w, &f.h,
                              &f.xoff, &f.yoff);
    f.kind = f.sdf ? Field::Kind::Made : Field::Kind::Blank;  // no field: a blank glyph (space)
    return f;
}

FontGlyph Font::Impl::Bake(uint32_t codepoint) {
    FontGlyph g;
    const int glyph = GlyphIndex(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    g.advance = static_cast<float>(advance) * unitsToBake;
    const Field field = MakeField(glyph);
    if (field.kind == Field::Kind::BadOutline) {
        if (!badBox) Log::Warning("Font: a glyph's outline does not read whole (a damaged font?); it shows as a blank");
        badBox = true;
        return g;
    }
    if (field.kind == Field::Kind::BadBox) {
        if (!badBox) Log::Warning("Font: a glyph's outline does not fit its size (a damaged font?); it shows as a blank");
        badBox = true;
        return g;
    }
    if (field.kind == Field::Kind::Blank) return g;
    const int w = field.w, h = field.h;
    if (penX + w + 1 > kAtlasSize) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    if (penY + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(field.sdf, nullptr);
        if (!full) Log::Warning("Font: glyph atlas is full; further new characters show as blanks");
        full = true;
        return g;
    }
    // The bitmap's rows run top-down; the atlas's run bottom-up like a texture's v.
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = field.sdf + static_cast<size_t>(r) * w;
        uint8_t* dst = &atlas[static_cast<size_t>(penY + h - 1 - r) * kAtlasSize + penX];
        std::copy(src, src + w, dst);
    }
    stbtt_FreeSDF(field.sdf, nullptr);
    const float s = static_cast<float>(kAtlasSize);
    g.x0 = static_cast<float>(field.xoff);
    g.x1 = static_cast<float>(field.xoff + w);
    g.y1 = static_cast<float>(-field.yoff);
    g.y0 = static_cast<float>(-(field.yoff + h));
    g.u0 = static_cast<float>(penX) / s;
    g.u1 = static_cast<float>(penX + w) / s;
    g.v0 = static_cast<float>(penY) / s;
    g.v1 = static_cast<float>(penY + h) / s;
    g.visible = true;
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    ++version;
    return g;
}

const FontGlyph& Font::Impl::Get(uint32_t codepoint) {
    if (codepoint >= kFirstAscii && codepoint <= kLastAscii) {
        const uint32_t i = codepoint - kFirstAscii;
        if (!asciiBaked[i]) {
            ascii[i] = Bake(codepoint);
            asciiBaked[i] = true;
        }
        return ascii[i];
    }
    if (auto it = others.find(codepoint); it != others.end()) return it->second;
    if (codepoint == '\t') return Get(' ');
    if (codepoint < kFirstAscii || (codepoint >= 0x7F && codepoint < 0xA0)) return blank;  // control characters
    if (GlyphIndex(codepoint) == 0) return Get('?');
    return others.emplace(codepoint, Bake(codepoint)).first->second;
}

void Font::Impl::BakeAhead(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) Get(detail::DecodeUtf8(utf8, i));
}

Font::Font() : impl_(std::make_unique<Impl>()), id_(nextFontId++) {}
Font::~Font() = default;

namespace {

// Reads a font file into `data` and checks it as TrueType; the reason when it cannot be used, else empty.
std::string OpenFontData(const std::string& path, std::vector<uint8_t>& data, stbtt_fontinfo& info,
                         int& offset) {
    if (!ReadFile(path, data)) return "cannot be read";
    // stb reads the header of a collection ("ttcf") before any check could run.
    offset = data.size() >= 16 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0) return "is not a TrueType font";
    std::string why;
    if (!detail::CheckTrueTypeTables(data.data(), data.size(), static_cast<size_t>(offset), &why))
        return "is not a usable TrueType font: " + why;
    if (!stbtt_InitFont(&info, data.data(), offset)) return "is not a TrueType font";
    return {};
}

}  // namespace

std::string Font::Problem(const std::string& path) {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int offset = 0;
    return OpenFontData(path, data, info, offset);
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path) {
    std::unique_ptr<Font> font(new Font());
    Impl& m = *font->impl_;
    int offset = 0;
    if (const std::string why = OpenFontData(path, m.data, m.info, offset); !why.empty()) {
        Log::Error(why == "cannot be read" ? "Font: cannot read '" + path + "'" : "Font: '" + path + "' " + why);
        return nullptr;
    }
    std::string why;
    // A damaged 'GPOS' costs the font its GPOS kerning only: stb falls back to the 'kern' table.
    if (!detail::CheckGposKerning(m.data.data(), m.data.size(), static_cast<size_t>(offset), &why)) {
        Log::Warning("Font: '" + path + "' has damaged kerning (" + why + "); its 'GPOS' pairs are not used");
        m.info.gpos = 0;
    }
    font->path_ = path;
    m.unitsToBake = stbtt_ScaleForMappingEmToPixels(&m.info, kBakeSize);
    m.unitsPerEm = kBakeSize / m.unitsToBake;
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
    m.atlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    m.asciiKern.fill(Impl::kKernUnknown);
    return font;
}

namespace {

// Every place a default font may be, in the order they are tried.
std::vector<std::string> DefaultFileCandidates(FontWeight weight) {
    const char* file = Font::DefaultFileName(weight);
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("SNACK_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
        dirs.emplace_back(d);
    std::vector<std::string> paths;
    for (const std::string& dir : dirs)
        if (std::string path = dir + "/" + file; FileExists(path)) paths.push_back(std::move(path));
    return paths;
}

}  // namespace

std::string Font::FindDefaultFile(FontWeight weight) {
    const std::vector<std::string> paths = DefaultFileCandidates(weight);
    return paths.empty() ? std::string() : paths.front();
}

std::unique_ptr<Font> Font::LoadDefault(FontWeight weight) {
    const std::string name = std::string("DejaVu Sans") + (weight == FontWeight::Bold ? " Bold" : "");
    const std::vector<std::string> paths = DefaultFileCandidates(weight);
    // A damaged copy (each logs why) gives way to the next place that has the font.
    for (const std::string& path : paths)
        if (auto font = LoadFile(path)) return font;
    Log::Error("Font: " + std::string(paths.empty() ? "" : "no usable ") + name +
               (paths.empty() ? " not found" : " found") + "; install fonts-dejavu-core or set SNACK_FONT_DIR");
    return nullptr;
}

const Font* Font::Shared(FontWeight weight) {
    static const std::unique_ptr<Font> bold = LoadDefault(FontWeight::Bold);
    if (weight == FontWeight::Bold) return bold.get();
    static const std::unique_ptr<Font> regular = LoadDefault(FontWeight::Regular);
    return regular.get();
}

float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * size / impl_->unitsPerEm; }
float Font::Descent(float size) const { return static_cast<float>(impl_->descent) * size / impl_->unitsPerEm; }
float Font::LineHeight(float size) const {
    const Impl& m = *impl_;
    return static_cast<float>(m.ascent - m.descent + m.lineGap) * size / m.unitsPerEm;
}

const FontGlyph& Font::Glyph(uint32_t codepoint) const { return impl_->Get(codepoint); }

void Font::BakeAhead(std::string_view utf8) const { impl_->BakeAhead(utf8); }

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    return impl_->KernUnits(left, right) * size / impl_->unitsPerEm;
}

glm::vec2 Font::MeasureText(std::string_view utf8, float size) const {
    const float scale = size / kBakeSize;
    float width = 0.0f, line = 0.0f;
    int lines = 1;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = detail::DecodeUtf8(utf8, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) line += Kerning(prev, cp, size);
        line += Glyph(cp).advance * scale;
        prev = cp;
    }
    width = std::max(width, line);
    return {width, static_cast<float>(lines) * LineHeight(size)};
}

const uint8_t* Font::atlasPixels() const { return impl_->atlas.data(); }
uint32_t Font::atlasVersion() const { return impl_->version; }

}  // namespace engine
