/*
 * Halves interleaved 8-bit images with a 2x2 box filter: one routine writes into a caller's
 * buffer, and the allocating form sizes a vector by the same halving rule and hands it over, so
 * both size calculations must change together.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalveImage(std::span<const uint8_t> pixels, int width, int height, int channels) {
    std::vector<uint8_t> out(HalvedBytes(width, height, channels));
    HalveImageInto(pixels, width, height, channels, out);
    return out;
}

size_t HalvedBytes(int width, int height, int channels) {
    return static_cast<size_t>(std::max(1, width / 2)) * static_cast<size_t>(std::max(1, height / 2)) *
           static_cast<size_t>(channels);
}

void HalveImageInto(std::span<const uint8_t> pixels, int width, int height, int channels, std::span<uint8_t> out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // A side of 1 reads its single row (or column) twice.
    const int dy = height > 1 ? 1 : 0, dx = width > 1 ? channels : 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = pixels.data() + static_cast<size_t>(2 * y) * rowBytes;
        const uint8_t* bottom = top + dy * rowBytes;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(2 * x) * channels;
            for (int c = 0; c < channels; ++c) {
                const int sum = top[i + c] + top[i + dx + c] + bottom[i + c] + bottom[i + dx + c];
                // Adding 2 before the division rounds to nearest, halves up: a sum of 6 gives 2
                // where plain division gives 1. Four texels of 255 give 1022 / 4 = 255, so the
                // result still fits a byte.
                dst[static_cast<size_t>(x) * channels + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

}  // namespace engine
