#pragma once
// A frame read back from a render device, for tests that check pixels.
#include <glm/glm.hpp>

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // (x, y) with y up from the bottom row, as the renderer draws.
    glm::ivec4 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in the box (bottom-left x0, y0 inclusive; x1, y1 exclusive) that pass the test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test&& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

inline Picture ReadPicture(RenderDevice& device, int w, int h) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    EXPECT_TRUE(device.ReadPixels(p.rgba));
    return p;
}

}  // namespace engine
