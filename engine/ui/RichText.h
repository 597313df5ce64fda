#pragma once
// Rich text: a label's text split into spans of one colour, and inline sprites.
//
// Tags, case-insensitive:
//   <color=NAME> or <color=#RRGGBB>, #RRGGBBAA, #RGB, #RGBA (quotes around the value allowed) colours the text
//       after it up to the matching </color> or the end; colours nest.
//   <sprite=N> shows sprite N of the label's sprite set in line with the text.
// Anything else, an unknown tag, a bad colour, a </color> with nothing open or a sprite index outside the set
// included, is shown as written. A sprite index outside the set also logs a warning.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/math/Color.h"  // TryParseHexColor, for "#RRGGBB" colour tags

namespace engine {

class Object;

struct TextSpan {
    uint32_t begin = 0;   // offset of the span's text in the label's text
    uint32_t length = 0;  // 0 for a sprite
    glm::vec4 color{1.0f};
    bool hasColor = false;  // false: the label's own colour
    int sprite = -1;        // index into the sprite set, -1 for text
};

// Named colours: red, green, blue, white, black, yellow, orange, grey/gray, cyan/aqua, magenta/fuchsia,
// purple, pink, brown, lime, silver, navy, maroon, olive, teal, darkblue, lightblue. Case-insensitive.
bool TryParseColorName(std::string_view name, glm::vec4& out);

// Splits `text` into spans. Without `rich` the whole text is one plain span. Problems worth a warning are
// logged against `context`.
void ParseRichText(std::string_view text, bool rich, size_t spriteCount, std::vector<TextSpan>& out,
                   const Object* context = nullptr);
// The same into the engine's list, as the labels keep them.
void ParseRichText(std::string_view text, bool rich, size_t spriteCount, List<TextSpan>& out,
                   const Object* context = nullptr);

// The parsed spans of one label, rebuilt only after the text, the rich flag or the sprite set changed.
class RichTextCache {
public:
    void MarkDirty() { dirty_ = true; }
    std::span<const TextSpan> Get(std::string_view text, bool rich, size_t spriteCount, const Object* context) const;

private:
    mutable List<TextSpan> spans_;
    mutable bool dirty_ = true;
};

// The text with the tags taken out and each sprite written as nothing; for logs and tests.
std::string PlainText(std::string_view text, std::span<const TextSpan> spans);

}  // namespace engine
