#pragma once
// Numbers as text in the "C" locale, the same on every platform: where the C++ library has no
// floating-point std::to_chars (the browser toolchain's), printf-style formatting gives the same digits.
#include <string>

namespace engine {

// The shortest text that reads back as exactly `value` ("0.1", "12", "1e+10").
std::string ShortestText(float value);
std::string ShortestText(double value);
// std::chars_format::general with `precision` significant digits, as printf's %g writes it.
std::string GeneralText(double value, int precision);

}  // namespace engine
