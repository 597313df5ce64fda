#pragma once
// The generated picture of every sprite shape: one square cell per shape in an RGBA8 texture with
// premultiplied alpha. Row 0 is the bottom row (a texture's v = 0), matching the renderer's y-up 2D space.
// The engine paints the mask shapes; the icon shapes show the pictures the program registers for them
// (an icon with none stays empty and draws nothing).
#include <cstdint>
#include <string_view>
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

    // Made on first use and kept for the run. Its cells are painted one by one, the first time a shape is
    // asked for (CellUV, CellPixel), so a run pays only for the shapes it shows; a cell's bytes do not
    // depend on when or in which order it was painted.
    static const SpriteAtlas& Get();
    // A new atlas from the pictures registered so far, every cell painted.
    static SpriteAtlas Build();

    // Gives an icon shape its picture; register before anything draws (the first Get() makes the atlas
    // once for the run). Refused with an error for shapes that are not icons, a null painter, and a
    // different picture once the atlas is made; registering the picture a shape already has is fine.
    static bool RegisterIcon(SpriteShape shape, ShapePainter paint);
    // The same for the icon called `name`, which takes the next free cell if it is new (AddIconName).
    static bool RegisterIcon(std::string_view name, ShapePainter paint);

    int width() const { return width_; }
    int height() const { return height_; }
    // The whole texture, width x height, with every cell painted (the ones not painted yet are, now).
    const std::vector<uint8_t>& pixels() const;
    // The shape's cell in texture coordinates (0..1), inset by half a texel; paints the cell if it is new.
    Rect CellUV(SpriteShape shape) const {
        Use(shape);
        return CellRect(shape);
    }
    // Pixel of a shape's cell, premultiplied RGBA; (0, 0) is the cell's bottom-left. Paints the cell if it is new.
    const uint8_t* CellPixel(SpriteShape shape, int x, int y) const;
    // Texel of the cell's bottom-left corner in the texture.
    int CellX(SpriteShape shape) const { return (static_cast<int>(shape) % kColumns) * kCellSize; }
    int CellY(SpriteShape shape) const { return (static_cast<int>(shape) / kColumns) * kCellSize; }
    // The cells painted so far, in the order they were painted: a texture that holds the first n of them
    // copies the rest (their rows through CellPixel) to be up to date.
    const std::vector<SpriteShape>& paintedCells() const { return paintOrder_; }
    // Paints the first cell not painted yet; false when every cell is. A device calls it in the frames
    // after its first picture, so a shape first shown in the middle of play is ready.
    bool PaintNext() const;
    int cellsToPaint() const { return kSpriteShapeCount - static_cast<int>(paintOrder_.size()) - 1; }

private:
    SpriteAtlas();
    void Use(SpriteShape shape) const {
        const auto s = static_cast<size_t>(shape);
        if (s < painted_.size() && !painted_[s]) PaintCell(shape);
    }
    void PaintCell(SpriteShape shape) const;
    Rect CellRect(SpriteShape shape) const;

    int width_ = 0;
    int height_ = 0;
    // Painted on demand through const access: the atlas reads as one finished picture.
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<bool> painted_;
    mutable std::vector<SpriteShape> paintOrder_;
};

}  // namespace engine
