#pragma once
// Reading the sprite atlas's cells in tests: a pixel at a point of a cell, the mean colour of what a cell
// covers, and the coverage of its border (which must stay clear, or mip levels bleed into neighbours).
#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/SpriteAtlas.h"

namespace testing_support {

class AtlasProbe {
public:
    static constexpr int kCell = engine::SpriteAtlas::kCellSize;

    explicit AtlasProbe(const engine::SpriteAtlas& atlas) : atlas_(atlas) {}

    // Pixel at a point of the cell in unit coordinates (-1..1, y up).
    const uint8_t* At(engine::SpriteShape s, float x, float y) const {
        const int px = std::clamp(static_cast<int>((x * 0.5f + 0.5f) * kCell), 0, kCell - 1);
        const int py = std::clamp(static_cast<int>((y * 0.5f + 0.5f) * kCell), 0, kCell - 1);
        return atlas_.CellPixel(s, px, py);
    }
    // Mean straight colour of the clearly covered pixels, and how many there are.
    glm::vec3 MeanColor(engine::SpriteShape s, int* covered = nullptr) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const uint8_t* p = atlas_.CellPixel(s, x, y);
                if (p[3] < 200) continue;
                sum += glm::vec3(p[0], p[1], p[2]) / static_cast<float>(p[3]);
                ++n;
            }
        if (covered) *covered = n;
        return n ? sum / static_cast<float>(n) : sum;
    }
    // Summed alpha of the cell's outer two rows and columns.
    int BorderAlpha(engine::SpriteShape s) const {
        int edge = 0;
        for (int k = 0; k < kCell; ++k)
            for (int m : {0, 1, kCell - 2, kCell - 1})
                edge += atlas_.CellPixel(s, k, m)[3] + atlas_.CellPixel(s, m, k)[3];
        return edge;
    }

private:
    const engine::SpriteAtlas& atlas_;
};

}  // namespace testing_support
