#pragma once
// The generated picture of every sprite shape: one square cell per shape in an RGBA8 texture with
// premultiplied alpha. Row 0 is the bottom row (a texture's v = 0), matching the renderer's y-up 2D space.
// The engine paints the mask shapes; the icon shapes show the pictures the program registers for them
// (an icon with none stays empty and draws nothing).
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteShape.h"

namespace engine {

class ShapeCanvas;
// Paints one picture into a cell's canvas (see ShapeCanvas.h). Plain functions: the same input, the same bytes.
using ShapePainter = void (*)(ShapeCanvas&);

class SpriteAtlas {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kColumns = 8;
    // Mip levels past this one would let neighbouring cells bleed into each other.
    static constexpr int kMaxMipLevel = 4;

    // Built on first use and kept for the run (deterministic: same bytes every time).
    static const SpriteAtlas& Get();
    // A new atlas from the pictures registered so far.
    static SpriteAtlas Build();

    // Gives an icon shape its picture; register before anything draws (the first Get() makes the atlas
    // once for the run). Refused with an error for shapes that are not icons, a null painter, and a
    // different picture once the atlas is made; registering the picture a shape already has is fine.
    static bool RegisterIcon(SpriteShape shape, ShapePainter paint);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The shape's cell in texture coordinates (0..1), inset by half a texel.
    Rect CellUV(SpriteShape shape) const;
    // Pixel of a shape's cell, premultiplied RGBA; (0, 0) is the cell's bottom-left.
    const uint8_t* CellPixel(SpriteShape shape, int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
