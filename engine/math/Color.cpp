/*
 * Parses hex colour text into channels from 0 to 1, writing the result only after every check has
 * passed.
 */
#include "engine/math/Color.h"

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool TryParseHexColor(std::string_view text, glm::vec4& out) {
    if (text.empty() || text[0] != '#') return false;
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    // Starts at one so that forms without alpha come out opaque.
    glm::vec4 v{1.0f};
    const bool shortForm = hex.size() <= 4;
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    for (size_t i = 0; i < channels; ++i) {
        // Times 17 doubles a short digit: 8 becomes 0x88 = 136, so "#F80" reads as 255, 136, 0,
        // the same as "#FF8800".
        const int byte = shortForm ? HexDigit(hex[i]) * 17 : HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
        v[static_cast<glm::length_t>(i)] = static_cast<float>(byte) / 255.0f;
    }
    out = v;
    return true;
}

}  // namespace engine
