#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/detail/Utf8.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bold_ = Font::LoadDefault(FontWeight::Bold).release();
        regular_ = Font::LoadDefault(FontWeight::Regular).release();
    }
    static void TearDownTestSuite() {
        delete bold_;
        delete regular_;
    }
    void SetUp() override {
        ASSERT_NE(bold_, nullptr) << "DejaVu Sans Bold is needed (fonts-dejavu-core)";
        ASSERT_NE(regular_, nullptr);
    }
    static Font* bold_;
    static Font* regular_;
};
Font* FontTest::bold_ = nullptr;
Font* FontTest::regular_ = nullptr;

TEST(FontLoadTest, MissingOrBrokenFilesFailWithAReason) {
    CaptureLogSink logs;
    EXPECT_EQ(Font::LoadFile("no/such/font.ttf"), nullptr);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "no/such/font.ttf"));

    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "not_a_font.ttf";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font file at all", f);
    std::fclose(f);
    EXPECT_EQ(Font::LoadFile(path.string()), nullptr);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "not a TrueType font"));
}

std::vector<char> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const std::filesystem::path& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

// A font cut short anywhere (a copy interrupted, a partial download) is refused with a reason; stb
// would read past the end of the buffer. The first 3,000 bytes once crashed the program.
TEST(FontLoadTest, ATruncatedFontIsRefusedWhereverItIsCut) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    const std::vector<char> bytes = ReadWhole(original);
    ASSERT_GT(bytes.size(), 100000u);
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "cut_font.ttf";
    for (size_t cut : {size_t{12}, size_t{100}, size_t{400}, size_t{3000}, bytes.size() / 3, bytes.size() / 2,
                       bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        WriteWhole(path, bytes.data(), cut);
        CaptureLogSink logs;
        EXPECT_EQ(Font::LoadFile(path.string()), nullptr);
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].message.find("TrueType font"), std::string::npos) << logs.lines[0].message;
    }
}

// A broken copy in the chosen font folder gives way to the system's font, with the reason logged.
TEST(FontLoadTest, ADamagedDefaultFontFallsBackToTheNextPlace) {
    const std::string system = Font::FindDefaultFile(FontWeight::Bold);
    ASSERT_FALSE(system.empty());
    const testing_support::TempDir scratch;
    const auto& dir = scratch.path();
    const std::vector<char> bytes = ReadWhole(system);
    WriteWhole(dir / "DejaVuSans-Bold.ttf", bytes.data(), 3000);
    const char* before = std::getenv("SNACK_FONT_DIR");
    const std::string saved = before ? before : "";
    setenv("SNACK_FONT_DIR", dir.c_str(), 1);
    CaptureLogSink logs;
    auto font = Font::LoadDefault(FontWeight::Bold);
    if (before) setenv("SNACK_FONT_DIR", saved.c_str(), 1); else unsetenv("SNACK_FONT_DIR");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->path(), system);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].message.find((dir / "DejaVuSans-Bold.ttf").string()), std::string::npos);
}

// Big-endian fields of a font file, and where its first table of a tag is (its directory record too).
size_t Read16(const std::vector<char>& font, size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(font[at]) << 8 | static_cast<uint8_t>(font[at + 1]));
}
size_t Read32(const std::vector<char>& font, size_t at) { return Read16(font, at) << 16 | Read16(font, at + 2); }
size_t TableRecord(const std::vector<char>& font, const char* tag) {
    for (size_t t = 0, n = Read16(font, 4); t < n; ++t)
        if (std::string(font.data() + 12 + 16 * t, 4) == tag) return 12 + 16 * t;
    return 0;
}
size_t TableAt(const std::vector<char>& font, const char* tag) {
    const size_t record = TableRecord(font, tag);
    return record ? Read32(font, record + 8) : 0;
}

// The system font with every glyph that has an outline rewritten by `change` (its index, its bytes in
// 'glyf' and their count).
using GlyphChange = void (*)(size_t glyph, char* bytes, size_t length);
std::vector<char> WithGlyphs(std::vector<char> font, GlyphChange change) {
    const size_t head = TableAt(font, "head"), loca = TableAt(font, "loca"), glyf = TableAt(font, "glyf");
    const size_t maxp = TableAt(font, "maxp");
    EXPECT_TRUE(head && loca && glyf && maxp);
    const bool longOffsets = Read16(font, head + 50) != 0;
    auto offsetOf = [&](size_t g) { return glyf + (longOffsets ? Read32(font, loca + 4 * g) : 2u * Read16(font, loca + 2 * g)); };
    for (size_t g = 0, n = Read16(font, maxp + 4); g < n; ++g) {
        const size_t at = offsetOf(g), next = offsetOf(g + 1);
        if (next > at) change(g, font.data() + at, next - at);
    }
    return font;
}

void Put16(char* at, int value) {
    at[0] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
    at[1] = static_cast<char>(value & 0xFF);
}

// Outlines a damaged font may hold, which stb would read past or follow for ever: a box upside down (the
// distance field's size wrapped round to a huge allocation) or many ems across (seconds per glyph),
// contour ends that fall, a last contour of one point off the curve (stb reads the point after it), a
// compound glyph made of itself or of a part moved beyond 16-bit coordinates. Such glyphs show as blanks, with one warning.
TEST(FontLoadTest, GlyphsWithDamagedOutlinesShowAsBlanks) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    const std::vector<char> bytes = ReadWhole(original);
    struct Case {
        const char* what;
        GlyphChange change;
    };
    const Case cases[] = {
        {"box upside down", [](size_t, char* g, size_t) { for (int i = 0; i < 2; ++i) std::swap(g[2 + i], g[6 + i]); }},
        {"box many ems across",
         [](size_t, char* g, size_t) { Put16(g + 2, -30000), Put16(g + 4, -30000), Put16(g + 6, 30000), Put16(g + 8, 30000); }},
        {"contour ends fall",
         [](size_t, char* g, size_t) {
             if (static_cast<uint8_t>(g[0]) == 0 && static_cast<uint8_t>(g[1]) >= 2) Put16(g + 10, 0xFFFF);
         }},
        {"one last point off the curve",
         [](size_t, char* g, size_t length) {
             if (length < 20 || static_cast<int16_t>(static_cast<uint8_t>(g[0]) << 8 | static_cast<uint8_t>(g[1])) <= 0) return;
             Put16(g, 1);        // one contour
             Put16(g + 10, 0);   // of one point
             Put16(g + 12, 0);   // no instructions
             g[14] = 0;          // off the curve, both coordinates in two bytes
             Put16(g + 15, 100), Put16(g + 17, 100);
         }},
        {"a part placed past 16 bits",
         [](size_t glyph, char* g, size_t length) {
             if (length < 18 || glyph == 36) return;  // every glyph but 'A' becomes 'A' moved far right
             Put16(g, -1);          // compound
             Put16(g + 10, 0x0003); // word offsets, as x and y
             Put16(g + 12, 36);
             Put16(g + 14, 32000), Put16(g + 16, 0);
         }},
        {"made of itself",
         [](size_t glyph, char* g, size_t length) {
             if (length < 16) return;
             Put16(g, -1);                              // compound
             Put16(g + 10, 0);                          // byte arguments, no more components
             Put16(g + 12, static_cast<int>(glyph));    // the component is this glyph
         }},
    };
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "bad_outlines.ttf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<char> damaged = WithGlyphs(bytes, c.change);
        WriteWhole(path, damaged.data(), damaged.size());
        CaptureLogSink logs;
        auto font = Font::LoadFile(path.string());
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->MeasureText("Snack", 32.0f).x, 0.0f) << "the advances still count";
        EXPECT_FALSE(font->Glyph('B').visible) << "B has three contours";
        EXPECT_EQ(logs.Count(LogLevel::Warning, "damaged font"), 1);
    }
}

// Where the system bold font's 'GPOS' table starts and its first pair-adjustment subtable lies.
struct GposPlaces {
    size_t table = 0, lookupList = 0, pairSubtable = 0;
};
GposPlaces FindGpos(const std::vector<char>& font) {
    auto u16 = [&](size_t at) { return Read16(font, at); };
    GposPlaces p;
    p.table = TableAt(font, "GPOS");
    if (!p.table) return p;
    p.lookupList = p.table + u16(p.table + 8);
    for (size_t i = 0, n = u16(p.lookupList); i < n && !p.pairSubtable; ++i) {
        const size_t lookup = p.lookupList + u16(p.lookupList + 2 + 2 * i);
        if (u16(lookup) == 2 && u16(lookup + 4) > 0) p.pairSubtable = lookup + u16(lookup + 6);
    }
    return p;
}

// stb follows the kerning offsets of a 'GPOS' table wherever they point (found by fuzzing: a read far
// past the font's bytes). A damaged one is set aside with one warning; the 'kern' table still kerns.
TEST(FontLoadTest, ADamagedKerningTableIsSetAside) {
    const std::string original = Font::FindDefaultFile(FontWeight::Bold);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans Bold is needed (fonts-dejavu-core)";
    const std::vector<char> bytes = ReadWhole(original);
    const GposPlaces gpos = FindGpos(bytes);
    ASSERT_TRUE(gpos.table && gpos.pairSubtable) << "the font has pair kerning in 'GPOS'";
    struct Case {
        const char* what;
        size_t at;  // a 16-bit field set to 0xFFFF
    };
    const Case cases[] = {
        {"lookup list longer than the table", gpos.lookupList},
        {"coverage outside the table", gpos.pairSubtable + 2},
        {"class records past the table", gpos.pairSubtable + 12},
    };
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "bad_gpos.ttf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> damaged = bytes;
        Put16(damaged.data() + c.at, 0xFFFF);
        WriteWhole(path, damaged.data(), damaged.size());
        CaptureLogSink logs;
        auto font = Font::LoadFile(path.string());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(logs.Count(LogLevel::Warning, "damaged kerning"), 1);
        EXPECT_LT(font->Kerning('A', 'V', 48.0f), 0.0f);
        EXPECT_GT(font->MeasureText("AVATAR", 32.0f).x, 0.0f);
    }
}

// A character map may name glyphs past the font's glyph count (found by fuzzing: stb read their
// metrics past the end of the table). Such characters show as the missing glyph.
TEST(FontLoadTest, CharactersMappedPastTheLastGlyphShowAsMissing) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    std::vector<char> bytes = ReadWhole(original);
    const size_t maxp = TableAt(bytes, "maxp");
    ASSERT_NE(maxp, 0u);
    Put16(bytes.data() + maxp + 4, 1);  // only the missing glyph is left
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "few_glyphs.ttf";
    WriteWhole(path, bytes.data(), bytes.size());
    auto font = Font::LoadFile(path.string());
    ASSERT_NE(font, nullptr);
    const float missing = font->MeasureText("A", 32.0f).x;
    EXPECT_GT(missing, 0.0f);
    for (const char* text : {"W", "i", "?"}) EXPECT_EQ(font->MeasureText(text, 32.0f).x, missing) << text;
}

// A glyph whose end in 'loca' comes before its start: stb reads it from its start with no end.
TEST(FontLoadTest, AGlyphEndingBeforeItStartsShowsAsABlank) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    std::vector<char> bytes = ReadWhole(original);
    const size_t head = TableAt(bytes, "head"), loca = TableAt(bytes, "loca");
    ASSERT_TRUE(head && loca);
    const size_t entry = Read16(bytes, head + 50) != 0 ? 4 : 2;
    constexpr size_t kGlyphB = 37;  // DejaVu keeps the Latin capitals in order from glyph 36 ('A')
    const size_t at = loca + kGlyphB * entry;
    std::vector<char> start(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + entry));
    std::copy(bytes.begin() + static_cast<long>(at + entry), bytes.begin() + static_cast<long>(at + 2 * entry),
              bytes.begin() + static_cast<long>(at));
    std::copy(start.begin(), start.end(), bytes.begin() + static_cast<long>(at + entry));  // end and start swapped
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "glyph_backwards.ttf";
    WriteWhole(path, bytes.data(), bytes.size());
    CaptureLogSink logs;
    auto damaged = Font::LoadFile(path.string());
    ASSERT_NE(damaged, nullptr);
    EXPECT_FALSE(damaged->Glyph('B').visible);
    EXPECT_TRUE(damaged->Glyph('D').visible);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "damaged font"), 1);
}

// stb takes a table at offset 0 for a missing one (found by fuzzing: a 'maxp' there gave 65,535 glyphs,
// whose metrics it read far past their table). Such a font is refused.
TEST(FontLoadTest, ATableOverTheFileHeaderIsRefused) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    std::vector<char> bytes = ReadWhole(original);
    const size_t maxp = TableRecord(bytes, "maxp");
    ASSERT_NE(maxp, 0u);
    Put16(bytes.data() + maxp + 8, 0), Put16(bytes.data() + maxp + 10, 0);  // its offset
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "table_at_zero.ttf";
    WriteWhole(path, bytes.data(), bytes.size());
    CaptureLogSink logs;
    EXPECT_EQ(Font::LoadFile(path.string()), nullptr);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "'maxp' table lies over the file's header"));
}

// Sizes are scaled by the font's em; an em of 0 units (found by fuzzing) made every glyph infinite.
TEST(FontLoadTest, AnEmOutsideTheAllowedRangeIsRefused) {
    const std::string original = Font::FindDefaultFile(FontWeight::Regular);
    ASSERT_FALSE(original.empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    const std::vector<char> bytes = ReadWhole(original);
    const size_t head = TableAt(bytes, "head");
    ASSERT_NE(head, 0u);
    const testing_support::TempDir scratch;
    const auto path = scratch.path() / "bad_em.ttf";
    for (int em : {0, 15, 16385}) {
        SCOPED_TRACE(em);
        std::vector<char> damaged = bytes;
        Put16(damaged.data() + head + 18, em);
        WriteWhole(path, damaged.data(), damaged.size());
        CaptureLogSink logs;
        EXPECT_EQ(Font::LoadFile(path.string()), nullptr);
        EXPECT_TRUE(logs.Has(LogLevel::Error, "units (16 to 16384 are allowed)"));
    }
}

TEST_F(FontTest, MeasuringScalesWithSizeAndFollowsTheGlyphs) {
    const glm::vec2 small = bold_->MeasureText("Snack Sprint", 36.0f);
    const glm::vec2 big = bold_->MeasureText("Snack Sprint", 72.0f);
    EXPECT_NEAR(big.x, small.x * 2.0f, 1e-3f);
    EXPECT_NEAR(big.y, small.y * 2.0f, 1e-3f);
    EXPECT_GT(bold_->MeasureText("WWW", 36).x, bold_->MeasureText("iii", 36).x * 2.0f);
    EXPECT_GT(bold_->MeasureText("abc", 36).x, regular_->MeasureText("abc", 36).x) << "bold is wider";
    EXPECT_EQ(bold_->MeasureText("", 36).x, 0.0f);
    EXPECT_NEAR(bold_->MeasureText("", 36).y, bold_->LineHeight(36), 1e-4f);
    EXPECT_NEAR(bold_->MeasureText("a\nb\nc", 36).y, 3.0f * bold_->LineHeight(36), 1e-4f);
    EXPECT_GT(bold_->Ascent(36), 0.0f);
    EXPECT_LT(bold_->Descent(36), 0.0f);
}

TEST_F(FontTest, KerningPullsPairsTogether) {
    EXPECT_LT(bold_->Kerning('A', 'V', 48.0f), 0.0f);
    const float pair = bold_->MeasureText("AV", 48).x;
    const float apart = bold_->MeasureText("A", 48).x + bold_->MeasureText("V", 48).x;
    EXPECT_LT(pair, apart);
}

TEST_F(FontTest, GlyphsAreBakedOnDemandAndMissingOnesShowAsQuestionMarks) {
    const uint32_t before = bold_->atlasVersion();
    const FontGlyph& e = bold_->Glyph(0xE9);  // é
    EXPECT_TRUE(e.visible);
    EXPECT_GT(bold_->atlasVersion(), before);
    const uint32_t after = bold_->atlasVersion();
    EXPECT_EQ(&bold_->Glyph(0xE9), &e);
    EXPECT_EQ(bold_->atlasVersion(), after) << "baked once";
    EXPECT_EQ(&bold_->Glyph(0x10FFFD), &bold_->Glyph('?'));
    EXPECT_FALSE(bold_->Glyph(' ').visible);
    EXPECT_GT(bold_->Glyph(' ').advance, 0.0f);
    EXPECT_EQ(bold_->Glyph('\r').advance, 0.0f);

    // The glyph's atlas cell holds the inside of the letter (distance above the edge value).
    const FontGlyph& m = bold_->Glyph('M');
    int inside = 0;
    for (int y = static_cast<int>(m.v0 * Font::kAtlasSize); y < static_cast<int>(m.v1 * Font::kAtlasSize); ++y)
        for (int x = static_cast<int>(m.u0 * Font::kAtlasSize); x < static_cast<int>(m.u1 * Font::kAtlasSize); ++x)
            inside += bold_->atlasPixels()[y * Font::kAtlasSize + x] > 140;
    EXPECT_GT(inside, 200);
}

TEST(FontBakeAheadTest, BakingAStringAheadLeavesTheAtlasAsBakingOnFirstUse) {
    // Two copies of one font: one bakes each string ahead, the other glyph by
    // glyph. Repeats, tabs, control characters, accents and a character the font lacks (shown as '?') are
    // mixed in, and the second string is mostly new glyphs after the first.
    auto ahead = Font::LoadDefault(FontWeight::Bold);
    auto oneByOne = Font::LoadDefault(FontWeight::Bold);
    ASSERT_TRUE(ahead && oneByOne) << "DejaVu Sans Bold is needed (fonts-dejavu-core)";
    const std::vector<std::string> texts = {"Tap to start\tTap!", "Level 12: \xC3\xA9t\xC3\xA9 \xF4\x8F\xBF\xBD\r",
                                            "SKINS  WXYZ qjgk 0123456789", "ab"};
    for (const std::string& text : texts) {
        ahead->BakeAhead(text);
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = detail::DecodeUtf8(text, i);
            const FontGlyph& a = ahead->Glyph(cp);
            const FontGlyph& b = oneByOne->Glyph(cp);
            EXPECT_EQ(a.visible, b.visible) << cp;
            EXPECT_EQ(a.advance, b.advance) << cp;
            EXPECT_EQ(glm::vec4(a.x0, a.y0, a.x1, a.y1), glm::vec4(b.x0, b.y0, b.x1, b.y1)) << cp;
            EXPECT_EQ(glm::vec4(a.u0, a.v0, a.u1, a.v1), glm::vec4(b.u0, b.v0, b.u1, b.v1)) << cp;
        }
    }
    EXPECT_EQ(std::memcmp(ahead->atlasPixels(), oneByOne->atlasPixels(), size_t{Font::kAtlasSize} * Font::kAtlasSize),
              0);

    // A string whose glyphs are all baked costs no memory: layout calls this every time it lays text out.
    testing_support::StartCountingAllocations();
    ahead->BakeAhead(texts[0]);
    ahead->BakeAhead(texts[2]);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

TEST(Utf8Test, DecodesValidTextAndReplacesBrokenBytes) {
    struct Case {
        const char* text;
        std::vector<uint32_t> expect;
    };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8D\x8A", {0x1F34A}},
        {"\xFF" "a", {0xFFFD, 'a'}},
        {"\xC3", {0xFFFD}},                  // cut short
        {"\xE2\x82" "a", {0xFFFD, 0xFFFD, 'a'}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},       // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\x80", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        const std::string_view s(c.text);
        for (size_t i = 0; i < s.size();) got.push_back(detail::DecodeUtf8(s, i));
        EXPECT_EQ(got, c.expect) << c.text;
    }
}

class TextLayoutTest : public FontTest {
protected:
    TextLayout layout;
    // Bounds of the laid glyph quads.
    static Rect Bounds(const TextLayout& l) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const LaidGlyph& g : l.glyphs()) {
            lo = glm::min(lo, g.quad.min());
            hi = glm::max(hi, g.quad.max());
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheBox) {
    const TextRun run{"Level 12"};
    const Rect box{100, 200, 600, 300};
    TextStyle style;
    style.size = 40;
    TextLayout reference;
    reference.Build(*bold_, {&run, 1}, style, box);  // left, top
    const Rect ref = Bounds(reference);
    const glm::vec2 size = reference.size();
    EXPECT_NEAR(size.x, bold_->MeasureText("Level 12", 40).x, 1e-3f);
    EXPECT_LE(ref.max().y, box.max().y + 1.0f) << "top alignment keeps the glyphs under the top edge";

    const float fx[] = {0.0f, 0.5f, 1.0f};
    const float fy[] = {0.0f, 0.5f, 1.0f};
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            style.align = static_cast<TextAlign>(h);
            style.verticalAlign = static_cast<TextVAlign>(v);
            layout.Build(*bold_, {&run, 1}, style, box);
            const Rect b = Bounds(layout);
            SCOPED_TRACE(testing::Message() << "align " << h << " valign " << v);
            EXPECT_NEAR(b.x - ref.x, (box.width - size.x) * fx[h], 1e-3f);
            EXPECT_NEAR(ref.y - b.y, (box.height - size.y) * fy[v], 1e-3f);
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheWidth) {
    TextStyle style;
    style.size = 30;
    style.wrap = true;
    const char* text = "tap to start tap to start tap";
    const float width = bold_->MeasureText("tap to start", 30).x + 1.0f;
    const TextRun run{text};
    layout.Build(*bold_, {&run, 1}, style, {0, 0, width, 500});
    EXPECT_EQ(layout.lineCount(), 3);
    EXPECT_LE(layout.size().x, width);
    EXPECT_NEAR(layout.size().x, width - 1.0f, 1e-3f) << "the first line is exactly 'tap to start'";
    EXPECT_NEAR(MeasureText(*bold_, text, style, width).y, layout.size().y, 1e-4f);

    // A word longer than the box stays whole on its own line.
    const TextRun longWord{"supercalifragilistic ok"};
    layout.Build(*bold_, {&longWord, 1}, style, {0, 0, 50, 100});
    EXPECT_EQ(layout.lineCount(), 2);
    // Without wrapping only newlines break.
    style.wrap = false;
    layout.Build(*bold_, {&run, 1}, style, {0, 0, width, 500});
    EXPECT_EQ(layout.lineCount(), 1);
}

TEST_F(TextLayoutTest, LinesSpacesAndRunsAddUpAsExpected) {
    TextStyle style;
    style.size = 36;
    const float line = bold_->LineHeight(36);
    const float glyphHeight = bold_->Ascent(36) - bold_->Descent(36);
    EXPECT_NEAR(MeasureText(*bold_, "a\nb\nc", style).y, 2.0f * line + glyphHeight, 1e-3f);
    EXPECT_NEAR(MeasureText(*bold_, "ab   ", style).x, MeasureText(*bold_, "ab", style).x, 1e-4f)
        << "trailing spaces take no width";
    style.lineSpacing = 1.5f;
    EXPECT_NEAR(MeasureText(*bold_, "a\nb", style).y, 1.5f * line + glyphHeight, 1e-3f);

    // Colours follow the runs; an inline sprite takes about one em between them.
    style.lineSpacing = 1.0f;
    const glm::vec4 red(1, 0, 0, 1), gold(1, 0.8f, 0, 1);
    const TextRun runs[] = {{"x", red}, {{}, gold, SpriteShape::Coin, 1.0f}, {"y"}};
    layout.Build(*bold_, runs, style, {0, 0, 0, 0});
    ASSERT_EQ(layout.glyphs().size(), 3u);
    EXPECT_EQ(layout.glyphs()[0].color, red);
    EXPECT_EQ(layout.glyphs()[1].sprite, SpriteShape::Coin);
    EXPECT_EQ(layout.glyphs()[1].color, gold);
    EXPECT_EQ(layout.glyphs()[2].sprite, SpriteShape::None);
    EXPECT_LT(layout.glyphs()[0].quad.x, layout.glyphs()[1].quad.x);
    EXPECT_LT(layout.glyphs()[1].quad.max().x, layout.glyphs()[2].quad.max().x);
    const float withSprite = layout.size().x;
    EXPECT_NEAR(withSprite - MeasureText(*bold_, "xy", style).x, 36.0f * 1.08f, 2.0f);
}

}  // namespace
}  // namespace engine
