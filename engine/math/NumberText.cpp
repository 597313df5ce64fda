#include "engine/math/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestText(float value) {
    char buffer[48];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
#else
    // The fewest significant digits that read back as the same float; 9 always do.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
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
