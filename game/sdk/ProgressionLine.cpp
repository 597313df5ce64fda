/*
 * Builds one JSON object in the caller's string. WriteProgressionLine empties the buffer, then
 * sends both texts through AppendJsonString, which uses Utf8Length to tell whole multi-byte
 * sequences from stray bytes, so the quoted texts come out as valid UTF-8 whatever they held.
 */
#include "game/sdk/ProgressionLine.h"

#include <charconv>

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t Utf8Length(std::string_view s) {
    // Reads s[0] without a check, so `s` must not be empty; AppendJsonString passes a suffix that
    // starts at a byte it has just read.
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them is accepted as a first byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;        // no overlong forms
        else if (b0 == 0xED) hi = 0x9F;   // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        else if (b0 == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Rejects a sequence cut off by the end of the text before s[1] and the later bytes are read.
    if (s.size() < n) return 0;
    const auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 < lo || b1 > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8Length(text.substr(i));
            if (n == 0) {
                // These bytes are U+FFFD. Only one input byte is consumed, so E2 82 followed by
                // "A" gives two replacements and then the "A".
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Control characters without a short escape take the four-digit form, high nibble
                // first: 0x1F ends in "001f".
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void WriteProgressionLine(std::string& out, std::string_view status, std::string_view event, long long time) {
    out.clear();
    out += "{\"status\":";
    AppendJsonString(out, status);
    out += ",\"event\":";
    AppendJsonString(out, event);
    out += ",\"time\":";
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars writes no
    // terminator, so the returned end pointer bounds the append.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, time);
    out.append(digits, ec == std::errc() ? end : digits);
    out += '}';
}
