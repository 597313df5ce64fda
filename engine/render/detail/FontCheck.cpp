#include "engine/render/detail/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/base/FrameArena.h"

// Contents: the bounds-checked byte view, the character map's check, glyph outlines (simple and
// composite) as stb reads them, the kerning tables' readers, then the checks the font calls.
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

// A segment-mapped (format 4) cmap subtable at `at`, whose arrays are known to lie before `end`: stb's
// binary search steps by the subtable's own searchRange, entrySelector and rangeShift, and a segment's
// idRangeOffset sends it to a glyph index anywhere, so both must keep its reads inside.
bool SegmentSearchStaysInside(const Bytes& b, size_t at, size_t end) {
    const size_t segments = b.U16(at + 6) >> 1;
    if (segments == 0) return false;
    const size_t range = b.U16(at + 8) >> 1, steps = b.U16(at + 10), shift = b.U16(at + 12) >> 1;
    // The farthest segment the search reads, or ends on: the shift, then each halved range.
    size_t farthest = shift;
    for (size_t step = 1, r = range >> 1; step <= steps && r > 0; ++step, r >>= 1) farthest += r;
    if (farthest >= segments) return false;
    const size_t ends = at + 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
    for (size_t i = 0; i < segments; ++i) {
        const size_t first = b.U16(starts + i * 2), last = b.U16(ends + i * 2);
        const size_t offset = b.U16(rangeOffsets + i * 2);
        if (offset == 0 || last < first) continue;
        if (rangeOffsets + i * 2 + offset + (last - first) * 2 + 2 > end) return false;
    }
    return true;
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
            // stb trusts the subtable's own length for how many codes it maps
            need = std::max<size_t>(6 + 256, b.U16(at + 2));
        } else if (format == 4) {
            if (sub + 14 > cmap.length) return Fail(why, "a cmap subtable is cut short");
            need = 16 + static_cast<size_t>(b.U16(at + 6)) * 4;
            if (need > cmap.length - sub) return Fail(why, "a cmap subtable is cut short");
            if (!SegmentSearchStaysInside(b, at, cmap.offset + cmap.length))
                return Fail(why, "a cmap subtable's search or glyph indices lie outside it");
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

// The box of the points stb makes of a glyph, in its 16-bit units.
struct PointBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void Add(float x, float y) {
        if (empty) x0 = x1 = x, y0 = y1 = y, empty = false;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// Coordinates of a simple outline, read as stb reads them (deltas summed, each kept to 16 bits), from
// `p`; flags[i] is point i's flag byte. Adds one axis to the box through `add`.
template <typename Add>
size_t ReadAxis(const Bytes& b, size_t p, std::span<const uint8_t> flags, uint8_t shortBit, uint8_t sameBit, Add add) {
    int32_t value = 0;
    for (const uint8_t f : flags) {
        if (f & shortBit) {
            const int32_t d = b.Byte(p++);
            value += (f & sameBit) ? d : -d;
        } else if (!(f & sameBit)) {
            value += static_cast<int16_t>(b.U16(p));
            p += 2;
        }
        add(static_cast<float>(static_cast<int16_t>(value)));
    }
    return p;
}

bool OutlineReads(const Bytes& b, const GlyphTables& t, size_t glyph, int depth, PointBox& box);

// A glyph of `contours` contours in [at, stop): its contour ends, instructions, flags and coordinates.
bool SimpleOutlineReads(const Bytes& b, size_t at, size_t stop, int contours, PointBox& box) {
    size_t p = at + 10;
    if (p + static_cast<size_t>(contours) * 2 + 2 > stop) return false;
    int end = -1, lastStart = 0;
    for (int i = 0; i < contours; ++i) {
        const int next = b.U16(p + static_cast<size_t>(i) * 2);
        if (next <= end) return false;  // contour ends must rise, or stb walks past its points
        lastStart = end + 1;
        end = next;
    }
    p += static_cast<size_t>(contours) * 2;
    p += 2 + b.U16(p);  // instructions
    const size_t points = static_cast<size_t>(end) + 1;
    // A glyph is checked as it is first baked, which may be in the middle of play.
    FrameList<uint8_t> flags;
    flags.reserve(points);
    size_t coordinates = 0;
    while (flags.size() < points) {
        if (p >= stop) return false;
        const uint8_t f = b.Byte(p++);
        size_t repeat = 1;
        if (f & 8) {
            if (p >= stop) return false;
            repeat += b.Byte(p++);
        }
        repeat = std::min(repeat, points - flags.size());
        const size_t x = (f & 2) ? 1 : (f & 16) ? 0 : 2;
        const size_t y = (f & 4) ? 1 : (f & 32) ? 0 : 2;
        coordinates += (x + y) * repeat;
        flags.insert(flags.end(), repeat, f);
    }
    // A last contour of one point off the curve: stb looks at the point after it, past its list.
    if (lastStart == end && !(flags.back() & 1)) return false;
    if (p > stop || coordinates > stop - p) return false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool firstX = true, firstY = true;
    p = ReadAxis(b, p, flags, 2, 16, [&](float x) {
        x0 = firstX ? x : std::min(x0, x), x1 = firstX ? x : std::max(x1, x), firstX = false;
    });
    ReadAxis(b, p, flags, 4, 32, [&](float y) {
        y0 = firstY ? y : std::min(y0, y), y1 = firstY ? y : std::max(y1, y), firstY = false;
    });
    box.Add(x0, y0), box.Add(x1, y1);
    return true;
}

// A glyph made of other glyphs in [at, stop): each component read, placed by its offset and scale.
bool CompositeOutlineReads(const Bytes& b, const GlyphTables& t, size_t at, size_t stop, int depth, PointBox& box) {
    size_t p = at + 10;
    for (bool more = true; more;) {
        if (p + 4 > stop) return false;
        const uint16_t flags = b.U16(p);
        // Without x and y offsets a component is placed by matching points, which stb does not read:
        // it would take what follows for the component's scale and next flags.
        if (!(flags & 2)) return false;
        PointBox part;
        if (!OutlineReads(b, t, b.U16(p + 2), depth + 1, part)) return false;
        p += 4;
        if (p + ((flags & 1) ? 4 : 2) > stop) return false;
        float m[6] = {1, 0, 0, 1, 0, 0};
        auto s16 = [&](size_t q) { return static_cast<float>(static_cast<int16_t>(b.U16(q))); };
        if (flags & 1) {
            m[4] = s16(p), m[5] = s16(p + 2), p += 4;
        } else {
            m[4] = static_cast<int8_t>(b.Byte(p)), m[5] = static_cast<int8_t>(b.Byte(p + 1)), p += 2;
        }
        const size_t scales = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
        if (p + scales * 2 > stop) return false;
        if (scales == 1) m[0] = m[3] = s16(p) / 16384.0f;
        if (scales == 2) m[0] = s16(p) / 16384.0f, m[3] = s16(p + 2) / 16384.0f;
        if (scales == 4)
            for (int i = 0; i < 4; ++i) m[i] = s16(p + 2 * static_cast<size_t>(i)) / 16384.0f;
        p += scales * 2;
        more = (flags & 0x20) != 0;
        if (part.empty) continue;
        // stb places the component's points by this matrix and keeps them to 16 bits: a point placed
        // outside that range is undefined behaviour, so the glyph is damaged.
        const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        for (const float x : {part.x0, part.x1})
            for (const float y : {part.y0, part.y1}) {
                const float px = sx * (m[0] * x + m[2] * y + m[4]), py = sy * (m[1] * x + m[3] * y + m[5]);
                if (!(px > -32769.0f && px < 32768.0f && py > -32769.0f && py < 32768.0f)) return false;
                box.Add(std::trunc(px), std::trunc(py));
            }
    }
    return true;
}

// True when glyph `glyph` reads whole as stb walks it; `box` gets the box of its points as stb makes them.
bool OutlineReads(const Bytes& b, const GlyphTables& t, size_t glyph, int depth, PointBox& box) {
    if (glyph >= t.glyphs || depth > kMaxComponentDepth) return false;
    const size_t entry = t.longOffsets ? 4 : 2;
    auto offsetOf = [&](size_t g) {
        const size_t at = t.loca + g * entry;
        return t.longOffsets ? static_cast<size_t>(b.U32(at)) : static_cast<size_t>(b.U16(at)) * 2;
    };
    const size_t first = offsetOf(glyph), last = offsetOf(glyph + 1);
    if (last == first) return true;  // no outline (a space); stb reads nothing
    if (last < first) return false;   // stb would read from `first` with no end
    if (last - first < 10) return false;
    const size_t at = t.glyf + first, stop = t.glyf + last;
    const int contours = static_cast<int16_t>(b.U16(at));
    if (contours > 0) return SimpleOutlineReads(b, at, stop, contours, box);
    if (contours < 0) return CompositeOutlineReads(b, t, at, stop, depth, box);
    return true;
}

// One table of the font: reads relative to its start, bounds checked against its length.
class Region {
public:
    Region(const Bytes& b, size_t start, size_t length) : b_(b), start_(start), length_(length) {}
    bool Has(size_t at, size_t count) const { return at <= length_ && count <= length_ - at; }
    uint16_t U16(size_t at) const { return b_.U16(start_ + at); }

private:
    const Bytes& b_;
    size_t start_, length_;
};

// A coverage table reads whole; `highest` is the largest coverage index it gives any glyph (-1 for none,
// or for a format stb does not read).
bool CoverageReads(const Region& g, size_t at, long& highest, long& work) {
    highest = -1;
    if (!g.Has(at, 2)) return false;
    const uint16_t format = g.U16(at);
    if (format != 1 && format != 2) return true;
    if (!g.Has(at, 4)) return false;
    const size_t count = g.U16(at + 2);
    if (format == 1) {
        highest = static_cast<long>(count) - 1;
        return g.Has(at + 4, count * 2);
    }
    if (!g.Has(at + 4, count * 6)) return false;
    if ((work -= static_cast<long>(count)) < 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t range = at + 4 + i * 6;
        const long first = g.U16(range), last = g.U16(range + 2);
        if (last >= first) highest = std::max(highest, static_cast<long>(g.U16(range + 4)) + last - first);
    }
    return true;
}

bool ClassDefReads(const Region& g, size_t at) {
    if (!g.Has(at, 2)) return false;
    const uint16_t format = g.U16(at);
    if (format == 1) return g.Has(at, 6) && g.Has(at + 6, size_t{g.U16(at + 4)} * 2);
    if (format == 2) return g.Has(at, 4) && g.Has(at + 4, size_t{g.U16(at + 2)} * 6);
    return true;  // stb reads no further
}

// A pair-adjustment subtable as stb reads it: only x-advance pairs (value formats 4 and 0) go past the
// coverage. stb reads a pair set's offset before it compares the coverage index with the set count, so
// every glyph the coverage names must have its set. `work` bounds the checking of a hostile table.
bool PairSubtableReads(const Region& g, size_t at, long& work) {
    if (!g.Has(at, 4)) return false;
    const uint16_t format = g.U16(at);
    long highest = -1;
    if (!CoverageReads(g, at + g.U16(at + 2), highest, work)) return false;
    if (highest < 0 || (format != 1 && format != 2)) return true;
    if (!g.Has(at, 8)) return false;
    if (g.U16(at + 4) != 4 || g.U16(at + 6) != 0) return true;
    if (format == 1) {
        if (!g.Has(at, 10)) return false;
        const size_t sets = g.U16(at + 8);
        if (static_cast<size_t>(highest) >= sets || !g.Has(at + 10, sets * 2)) return false;
        for (size_t i = 0; i < sets; ++i) {
            if (--work < 0) return false;
            const size_t set = at + g.U16(at + 10 + i * 2);
            if (!g.Has(set, 2) || !g.Has(set + 2, size_t{g.U16(set)} * 4)) return false;
        }
        return true;
    }
    if (!g.Has(at, 16)) return false;
    if (!ClassDefReads(g, at + g.U16(at + 8)) || !ClassDefReads(g, at + g.U16(at + 10))) return false;
    return g.Has(at + 16, size_t{g.U16(at + 12)} * g.U16(at + 14) * 2);
}

}  // namespace

bool CheckGlyphOutline(const uint8_t* data, size_t size, size_t offset, int glyph) {
    const Bytes b(data, size);
    PointBox box;
    return glyph >= 0 && OutlineReads(b, FindGlyphTables(b, offset), static_cast<size_t>(glyph), 0, box);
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
        // stb takes a table at offset 0 for one that is missing (and a missing 'maxp' for 65,535 glyphs);
        // no table can be there, where the file's own header is.
        if (at == 0) {
            const std::string tag(reinterpret_cast<const char*>(data + record), 4);
            return Fail(why, "its '" + tag + "' table lies over the file's header");
        }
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
    // Every size is scaled by the em: zero would make it infinite.
    const size_t unitsPerEm = b.U16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail(why, "its em is " + std::to_string(unitsPerEm) + " units (16 to 16384 are allowed)");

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

bool CheckGposKerning(const uint8_t* data, size_t size, size_t offset, std::string* why) {
    const Bytes b(data, size);
    size_t at = 0, length = 0;
    bool found = false;
    for (size_t i = 0, n = b.U16(offset + 4); i < n && !found; ++i) {
        const size_t record = offset + 12 + i * 16;
        if (b.TagIs(record, "GPOS")) at = b.U32(record + 8), length = b.U32(record + 12), found = true;
    }
    if (!found) return true;
    const Region g(b, at, length);
    if (!g.Has(0, 4)) return Fail(why, "its 'GPOS' table is cut short");
    if (g.U16(0) != 1 || g.U16(2) != 0) return true;  // a version stb does not read
    if (!g.Has(0, 10)) return Fail(why, "its 'GPOS' table is cut short");
    const size_t list = g.U16(8);
    if (!g.Has(list, 2) || !g.Has(list + 2, size_t{g.U16(list)} * 2))
        return Fail(why, "its 'GPOS' lookup list lies outside the table");
    // Lookups and subtables may share their bytes: each is checked once, within a bound of work that
    // no real font comes near.
    long work = 1L << 20;
    std::unordered_set<size_t> checked;
    for (size_t i = 0, n = g.U16(list); i < n; ++i) {
        const size_t lookup = list + g.U16(list + 2 + i * 2);
        if (!g.Has(lookup, 6)) return Fail(why, "a 'GPOS' lookup lies outside the table");
        if (g.U16(lookup) != 2) continue;  // only pair adjustments are read
        const size_t subtables = g.U16(lookup + 4);
        if (!g.Has(lookup + 6, subtables * 2)) return Fail(why, "a 'GPOS' lookup is cut short");
        for (size_t s = 0; s < subtables; ++s) {
            if (--work < 0) return Fail(why, "its 'GPOS' table is too intricate to check");
            const size_t subtable = lookup + g.U16(lookup + 6 + s * 2);
            if (!checked.insert(subtable).second) continue;
            if (!PairSubtableReads(g, subtable, work))
                return Fail(why, "a 'GPOS' pair subtable is cut short or names pairs it does not hold");
        }
    }
    return true;
}

}  // namespace engine::detail
