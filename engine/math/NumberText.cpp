/*
 * Turns floats and doubles into text, either as the shortest digits that parse back to the same
 * value or with a given number of significant digits. Where the library has floating-point
 * std::to_chars, that does the work; otherwise ShortestByPrintf formats with more and more digits
 * and parses each attempt until one matches.
 */
#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

#if !defined(__cpp_lib_to_chars)
// The fewest digits that read back as the same value: plain decimals for everyday magnitudes
// ("10", "2.5"), as std::to_chars writes them, and exponents only for the very large and small.
template <typename T>
std::string ShortestByPrintf(T value, int maxDigits, T (*read)(const char*, char**)) {
    char buffer[64];
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        // The first match has the fewest decimals: 2.5 prints as "2", which fails, then as "2.5".
        // The 4 extra decimals make up for the leading zeros of values near 1e-4.
        for (int decimals = 0; decimals <= maxDigits + 4; ++decimals) {
            std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, static_cast<double>(value));
            if (read(buffer, nullptr) == value) return buffer;
        }
    }
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
        // NaN never equals itself, so the loop runs to its end and the buffer still holds the
        // printed text.
        if (read(buffer, nullptr) == value) break;
    }
    return buffer;
}
#endif

}  // namespace

std::string ShortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(buffer, result.ptr);
#else
    return ShortestByPrintf<float>(value, 9, std::strtof);
#endif
}

std::string ShortestText(double value) {
#if defined(__cpp_lib_to_chars)
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
#else
    return ShortestByPrintf<double>(value, 17, std::strtod);
#endif
}

std::string GeneralText(double value, int precision) {
    char buffer[48];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
#else
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
    return buffer;
#endif
}

}  // namespace engine
