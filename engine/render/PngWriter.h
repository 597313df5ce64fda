#pragma once
// PNG files from RGBA8 pixels. GL reads pixels bottom row first; PNG stores the top row first, so by
// default the rows are flipped on the way out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    enum class RowOrder { BottomUp, TopDown };

    // Writes the file; false with an error log when the size does not match or the file cannot be written.
    // Alpha is written as it is unless opaque is set (screenshots of a framebuffer want it opaque).
    static bool Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                      RowOrder order = RowOrder::BottomUp, bool opaque = true);
    // The same bytes, in memory.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba,
                                       RowOrder order = RowOrder::BottomUp, bool opaque = true);
};

}  // namespace engine
