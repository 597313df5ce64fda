#include "engine/render/detail/FontCheck.h"

#include <algorithm>
#include <cstring>

namespace engine::detail {
namespace {

// A bounds-checked view of the file: every read of a range outside it fails instead of overrunning.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Has(size_t at, size_t count) const { return at <= size_ && count <= size_ - at; }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(data_[at]) << 24 | static_cast<uint32_t>(data_[at + 1]) << 16 |
               static_cast<uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
    }
    uint8_t Byte(size_t at) const { return data_[at]; }
    bool TagIs(size_t at, const char* tag) const { return std::memcmp(data_ + at, tag, 4) == 0; }

private:
    const uint8_t* data_;
    size_t size_;
};

struct Table {
    size_t offset = 0, length = 0;
    bool found = false;
};

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// The cmap subtables stb may pick (formats 0, 4, 6, 12, 13) must fit in the cmap table.
bool CheckCmap(const Bytes& b, const Table& cmap, std::string* why) {
    if (cmap.length < 4) return Fail(why, "its cmap table is cut short");
    const size_t count = b.U16(cmap.offset + 2);
    if (4 + count * 8 > cmap.length) return Fail(why, "its cmap table is cut short");
    for (size_t i = 0; i < count; ++i) {
        const size_t sub = b.U32(cmap.offset + 4 + i * 8 + 4);
        if (sub + 4 > cmap.length) return Fail(why, "a cmap subtable lies outside the cmap table");
        const size_t at = cmap.offset + sub;
        const uint16_t format = b.U16(at);
        size_t need = 0;
        if (format == 0) {
            need = 6 + 256;
        } else if (format == 4) {
            if (sub + 14 > cmap.length) return Fail(why, "a cmap subtable is cut short");
            need = 16 + static_cast<size_t>(b.U16(at + 6)) * 4;
        } else if (format == 6) {
            if (sub + 10 > cmap.length) return Fail(why, "a cmap subtable is cut short");
            need = 10 + static_cast<size_t>(b.U16(at + 8)) * 2;
        } else if (format == 12 || format == 13) {
            if (sub + 16 > cmap.length) return Fail(why, "a cmap subtable is cut short");
            need = 16 + static_cast<size_t>(b.U32(at + 12)) * 12;
        } else {
            continue;  // stb does not read other formats
        }
        if (need > cmap.length - sub) return Fail(why, "a cmap subtable is cut short");
    }
    return true;
}

struct GlyphTables {
    size_t loca = 0, glyf = 0, glyfLength = 0, glyphs = 0;
    bool longOffsets = false;
};

GlyphTables FindGlyphTables(const Bytes& b, size_t offset) {
    GlyphTables t;
    size_t head = 0, maxp = 0;
    for (size_t i = 0, n = b.U16(offset + 4); i < n; ++i) {
        const size_t record = offset + 12 + i * 16;
        if (b.TagIs(record, "loca") && !t.loca) t.loca = b.U32(record + 8);
        if (b.TagIs(record, "glyf") && !t.glyf) t.glyf = b.U32(record + 8), t.glyfLength = b.U32(record + 12);
        if (b.TagIs(record, "head") && !head) head = b.U32(record + 8);
        if (b.TagIs(record, "maxp") && !maxp) maxp = b.U32(record + 8);
    }
    t.glyphs = b.U16(maxp + 4);
    t.longOffsets = b.U16(head + 50) != 0;
    return t;
}

bool OutlineReads(const Bytes& b, const GlyphTables& t, size_t glyph, int depth) {
    if (glyph >= t.glyphs || depth > kMaxComponentDepth) return false;
    const size_t entry = t.longOffsets ? 4 : 2;
    auto offsetOf = [&](size_t g) {
        const size_t at = t.loca + g * entry;
        return t.longOffsets ? static_cast<size_t>(b.U32(at)) : static_cast<size_t>(b.U16(at)) * 2;
    };
    const size_t first = offsetOf(glyph), last = offsetOf(glyph + 1);
    if (last <= first) return true;  // no outline (a space); stb reads nothing
    if (last - first < 10) return false;
    const size_t at = t.glyf + first, stop = t.glyf + last;
    const int contours = static_cast<int16_t>(b.U16(at));
    if (contours > 0) {
        size_t p = at + 10;
        if (p + static_cast<size_t>(contours) * 2 + 2 > stop) return false;
        int end = -1;
        for (int i = 0; i < contours; ++i) {
            const int next = b.U16(p + static_cast<size_t>(i) * 2);
            if (next <= end) return false;  // contour ends must rise, or stb walks past its points
            end = next;
        }
        p += static_cast<size_t>(contours) * 2;
        p += 2 + b.U16(p);  // instructions
        const size_t points = static_cast<size_t>(end) + 1;
        size_t coordinates = 0;
        for (size_t n = 0; n < points;) {
            if (p >= stop) return false;
            const uint8_t flags = b.Byte(p++);
            size_t repeat = 1;
            if (flags & 8) {
                if (p >= stop) return false;
                repeat += b.Byte(p++);
            }
            repeat = std::min(repeat, points - n);
            const size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            const size_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
            coordinates += (x + y) * repeat;
            n += repeat;
        }
        return p <= stop && coordinates <= stop - p;
    }
    if (contours < 0) {
        size_t p = at + 10;
        for (bool more = true; more;) {
            if (p + 4 > stop) return false;
            const uint16_t flags = b.U16(p);
            if (!OutlineReads(b, t, b.U16(p + 2), depth + 1)) return false;
            p += 4 + ((flags & 1) ? 4 : 2);
            p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (p > stop) return false;
            more = (flags & 0x20) != 0;
        }
    }
    return true;
}

}  // namespace

bool CheckGlyphOutline(const uint8_t* data, size_t size, size_t offset, int glyph) {
    const Bytes b(data, size);
    return glyph >= 0 && OutlineReads(b, FindGlyphTables(b, offset), static_cast<size_t>(glyph), 0);
}

bool CheckTrueTypeTables(const uint8_t* data, size_t size, size_t offset, std::string* why) {
    const Bytes b(data, size);
    if (!b.Has(offset, 12)) return Fail(why, "the file is too short for a font");
    const size_t numTables = b.U16(offset + 4);
    if (!b.Has(offset + 12, numTables * 16)) return Fail(why, "its table directory runs past the end of the file");

    Table cmap, head, hhea, hmtx, loca, glyf, maxp, kern;
    const std::pair<const char*, Table*> wanted[] = {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea},
                                                     {"hmtx", &hmtx}, {"loca", &loca}, {"glyf", &glyf},
                                                     {"maxp", &maxp}, {"kern", &kern}};
    for (size_t i = 0; i < numTables; ++i) {
        const size_t record = offset + 12 + i * 16;
        const size_t at = b.U32(record + 8), length = b.U32(record + 12);
        // Every table, not only the ones read here: stb looks some up by itself (GPOS, CFF).
        if (!b.Has(at, length)) {
            const std::string tag(reinterpret_cast<const char*>(data + record), 4);
            return Fail(why, "its '" + tag + "' table runs past the end of the file (cut short?)");
        }
        for (const auto& [tag, table] : wanted)
            if (b.TagIs(record, tag) && !table->found) *table = {at, length, true};
    }
    for (const auto& [tag, table] : wanted)
        if (!table->found && std::strcmp(tag, "kern") != 0)
            return Fail(why, std::string("it has no '") + tag + "' table (only TrueType outlines are supported)");
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return Fail(why, "a header table is cut short");

    const size_t glyphs = b.U16(maxp.offset + 4);
    const bool longOffsets = b.U16(head.offset + 50) != 0;
    const size_t entry = longOffsets ? 4 : 2;
    if ((glyphs + 1) * entry > loca.length) return Fail(why, "its 'loca' table is cut short");
    // Each glyph's outline must lie in 'glyf', or drawing it would read beyond the table.
    for (size_t g = 0; g <= glyphs; ++g) {
        const size_t at = loca.offset + g * entry;
        const size_t glyphOffset = longOffsets ? b.U32(at) : static_cast<size_t>(b.U16(at)) * 2;
        if (glyphOffset > glyf.length) return Fail(why, "a glyph lies outside its 'glyf' table");
    }
    const size_t longMetrics = b.U16(hhea.offset + 34);
    // With no long metrics stb would read the entry before the table.
    if (longMetrics == 0 || longMetrics * 4 + (glyphs > longMetrics ? glyphs - longMetrics : 0) * 2 > hmtx.length)
        return Fail(why, "its 'hmtx' table is cut short");
    if (!CheckCmap(b, cmap, why)) return false;
    // stb reads the table count, then the first subtable's coverage, then its pairs.
    if (kern.found) {
        const bool whole = kern.length >= 4 &&
                           (b.U16(kern.offset + 2) == 0 ||
                            (kern.length >= 12 && (b.U16(kern.offset + 8) != 1 ||
                                                   18 + static_cast<size_t>(b.U16(kern.offset + 10)) * 6 <= kern.length)));
        if (!whole) return Fail(why, "its 'kern' table is cut short");
    }
    return true;
}

}  // namespace engine::detail
