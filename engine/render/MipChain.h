#pragma once
// Mip levels made on the CPU. A software rasteriser builds mip levels by drawing each one, which at
// start-up means compiling shader variants that nothing else uses (most of a first frame's time there);
// halving on the CPU is a few milliseconds for the engine's textures.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The next level down: each texel is the rounded average of a 2x2 block of `pixels` (width x height,
// `channels` bytes per texel, rows packed). Odd sizes lose their last row or column; a side of 1 stays 1.
std::vector<uint8_t> HalveImage(std::span<const uint8_t> pixels, int width, int height, int channels);
// The bytes of the level below a width x height image.
size_t HalvedBytes(int width, int height, int channels);
// The same as HalveImage into `out` (HalvedBytes long, not `pixels`' own storage), allocating nothing.
void HalveImageInto(std::span<const uint8_t> pixels, int width, int height, int channels, std::span<uint8_t> out);

}  // namespace engine
