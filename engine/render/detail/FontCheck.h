#pragma once
// stb_truetype trusts every offset in a font file. Before a file reaches it, this checks that the
// tables it reads lie inside the file and agree with each other, so a truncated or damaged file is
// refused with a reason instead of reading past the end of the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::detail {

// True for a TrueType font (glyf outlines) whose tables are whole; otherwise false with why set.
// offset is where the font starts in the file (0 for a single font).
bool CheckTrueTypeTables(const uint8_t* data, size_t size, size_t offset, std::string* why);

// True when glyph `glyph`'s outline reads whole, as stb walks it: a simple outline's contour ends rise and
// its flags and coordinates lie in the glyph's bytes; a compound one names glyphs that exist and read
// whole, at most kMaxComponentDepth deep (stb would follow a glyph made of itself for ever).
// The font's tables must have passed CheckTrueTypeTables.
inline constexpr int kMaxComponentDepth = 8;
bool CheckGlyphOutline(const uint8_t* data, size_t size, size_t offset, int glyph);

// True when the font has no 'GPOS' table, or when every part of it that stb reads for kerning (the lookup
// list, pair-adjustment subtables, their coverage and class tables, pair sets and class records) lies
// inside the table and every glyph the coverage names has its pair set. Otherwise false with why set.
// The font's tables must have passed CheckTrueTypeTables.
bool CheckGposKerning(const uint8_t* data, size_t size, size_t offset, std::string* why);

}  // namespace engine::detail
