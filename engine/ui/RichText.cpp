/*
 * Splits a label's text into spans in one left-to-right pass: ReadTag judges each '<', and
 * ParseInto ends the text run before a tag it accepts and keeps the open colours on a stack. Both
 * ParseRichText overloads run that pass, each into its own list type. Spans hold offsets rather
 * than characters, so they mean something only together with the text they were parsed from.
 * RichTextCache keeps the last result and parses again only after MarkDirty.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 24> kNamedColors{{
    {"red", 0xFF0000},      {"green", 0x00FF00},     {"blue", 0x0000FF},    {"white", 0xFFFFFF},
    {"black", 0x000000},    {"yellow", 0xFFFF00},    {"orange", 0xFFA500},  {"grey", 0x808080},
    {"gray", 0x808080},     {"cyan", 0x00FFFF},      {"aqua", 0x00FFFF},    {"magenta", 0xFF00FF},
    {"fuchsia", 0xFF00FF},  {"purple", 0x800080},    {"pink", 0xFFC0CB},    {"brown", 0xA52A2A},
    {"lime", 0x00FF00},     {"silver", 0xC0C0C0},    {"navy", 0x000080},    {"maroon", 0x800000},
    {"olive", 0x808000},    {"teal", 0x008080},      {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6},
}};

// The casts are needed because std::tolower is undefined for negative values other than EOF, and
// bytes of non-ASCII text are negative where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// True when `text` starts with `prefix`, ignoring case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Takes off one matching pair; a lone or mismatched quote stays in the value. The size check stops
// a single quote character from counting as both ends.
std::string_view StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { None, ColorOpen, ColorClose, Sprite };

struct Tag {
    TagKind kind = TagKind::None;
    size_t length = 0;  // characters from '<' to '>' inclusive
    glm::vec4 color{1.0f};
    long sprite = -1;
};

// Reads a known tag at the start of `s` (which begins with '<'); kind None when it is not one.
Tag ReadTag(std::string_view s) {
    Tag tag;
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return tag;
    const std::string_view inner = s.substr(1, close - 1);
    // Set before the tag is known to be good; ParseInto uses the length only for a tag it
    // consumes.
    tag.length = close + 1;
    if (EqualsIgnoreCase(inner, "/color")) {
        tag.kind = TagKind::ColorClose;
    } else if (StartsWithIgnoreCase(inner, "color=")) {
        const std::string_view value = StripQuotes(inner.substr(6));
        if (TryParseHexColor(value, tag.color) || TryParseColorName(value, tag.color)) tag.kind = TagKind::ColorOpen;
    } else if (StartsWithIgnoreCase(inner, "sprite=")) {
        const std::string_view value = StripQuotes(inner.substr(7));
        // Six digits at most keep n within 999999, so it cannot overflow. A longer number is no
        // tag at all and gets no warning, unlike a short one outside the set.
        if (value.empty() || value.size() > 6) return tag;
        long n = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return tag;
            n = n * 10 + (c - '0');
        }
        tag.kind = TagKind::Sprite;
        tag.sprite = n;
    }
    return tag;
}

}  // namespace

bool TryParseColorName(std::string_view name, glm::vec4& out) {
    for (const auto& c : kNamedColors)
        if (EqualsIgnoreCase(c.name, name)) {
            // Each channel is one byte of the hex value over 255: orange, 0xFFA500, gives 255, 165
            // and 0, about (1, 0.647, 0). When no name matches, out is left untouched.
            out = {static_cast<float>((c.rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((c.rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(c.rgb & 0xFF) / 255.0f, 1.0f};
            return true;
        }
    return false;
}

namespace {

template <class Spans>
void ParseInto(std::string_view text, bool rich, size_t spriteCount, Spans& out, const Object* context) {
    out.clear();
    FrameList<glm::vec4> colorStack;  // the colours of the tags still open
    auto emitText = [&](size_t begin, size_t end) {
        // Neighbouring tags leave empty runs between them; dropping these keeps length 0 for
        // sprites alone.
        if (end <= begin) return;
        TextSpan s;
        s.begin = static_cast<uint32_t>(begin);
        s.length = static_cast<uint32_t>(end - begin);
        if (!colorStack.empty()) {
            s.color = colorStack.back();
            s.hasColor = true;
        }
        out.push_back(s);
    };
    if (!rich) {
        emitText(0, text.size());
        return;
    }

    // Text from runStart on is not yet emitted; i is where the search continues. In
    // "a<color=red>b</color>" the tag at 1 is 11 long, so "a" goes out as 0..1, runStart becomes
    // 12, and the closing tag at 13 sends out the red "b".
    size_t runStart = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const Tag tag = ReadTag(text.substr(i));
        bool consumed = true;
        switch (tag.kind) {
            case TagKind::ColorOpen:
                // The run goes out before the push, since emitText takes the colour on top of the
                // stack; the other order would colour text ahead of the tag. Closing a colour
                // follows the same rule.
                emitText(runStart, i);
                colorStack.push_back(tag.color);
                break;
            case TagKind::ColorClose:
                if (colorStack.empty()) {
                    consumed = false;  // nothing open: shown as written
                    break;
                }
                emitText(runStart, i);
                colorStack.pop_back();
                break;
            case TagKind::Sprite:
                // Valid indexes end at spriteCount - 1: with 3 sprites, 3 is refused. The sign is
                // tested first because the cast would turn a negative index into a huge one.
                if (tag.sprite < 0 || static_cast<size_t>(tag.sprite) >= spriteCount) {
                    Log::Warning("Rich text: sprite " + std::to_string(tag.sprite) + " is outside the label's sprite set (" +
                                     std::to_string(spriteCount) + " sprites); shown as written",
                                 context);
                    consumed = false;
                    break;
                }
                emitText(runStart, i);
                {
                    // Pushed directly, as emitText would drop a span without length. The sprite
                    // takes the innermost open colour, as text does.
                    TextSpan s;
                    s.begin = static_cast<uint32_t>(i);
                    s.sprite = static_cast<int>(tag.sprite);
                    if (!colorStack.empty()) {
                        s.color = colorStack.back();
                        s.hasColor = true;
                    }
                    out.push_back(s);
                }
                break;
            case TagKind::None: consumed = false; break;
        }
        if (consumed) {
            i += tag.length;
            runStart = i;
        } else {
            // Steps over this '<' alone, or find would return it forever. In "a < b <color=red>"
            // the first '<' reaches to the only '>' and matches nothing, yet the real tag inside
            // that stretch is still found.
            ++i;
        }
    }
    // The stack is not emptied at the end, so a colour never closed still covers this last run.
    emitText(runStart, text.size());
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, size_t spriteCount, std::vector<TextSpan>& out,
                   const Object* context) {
    ParseInto(text, rich, spriteCount, out, context);
}

void ParseRichText(std::string_view text, bool rich, size_t spriteCount, List<TextSpan>& out,
                   const Object* context) {
    ParseInto(text, rich, spriteCount, out, context);
}

// The arguments count only when dirty. The result views spans_, so the next rebuild overwrites
// what an earlier caller still holds.
std::span<const TextSpan> RichTextCache::Get(std::string_view text, bool rich, size_t spriteCount,
                                             const Object* context) const {
    if (dirty_) {
        ParseRichText(text, rich, spriteCount, spans_, context);
        dirty_ = false;
    }
    return spans_;
}

// The text must be the one parsed: substr throws when a span begins beyond its end.
std::string PlainText(std::string_view text, std::span<const TextSpan> spans) {
    std::string out;
    for (const auto& s : spans)
        if (s.sprite < 0) out.append(text.substr(s.begin, s.length));
    return out;
}

}  // namespace engine
