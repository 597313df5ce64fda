/*
 * Paints sprite pictures from signed distance functions and keeps them as premultiplied RGBA bytes
 * in one grid texture. Lookups go through Use, which hands a shape to PaintCell the first time;
 * that draws on a temporary canvas, copies the result into the shape's cell and appends the shape
 * to paintOrder_. Masks are painted by the functions here, icons by painters from a registry that
 * all atlases share. Pictures have to be registered before the first Get, which closes the
 * registry to new ones.
 */
#include "engine/render/SpriteAtlas.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/ShapeCanvas.h"

namespace engine {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kWhite(1.0f);

// The pictures the program gave the icon shapes, and whether the shared atlas has been made from them.
struct IconRegistry {
    std::array<ShapePainter, kSpriteShapeCount> painters{};
    bool built = false;
};

IconRegistry& Icons() {
    static IconRegistry registry;
    return registry;
}

// The plain shapes (boxes, circles, rings, dots); false for any other shape.
bool PaintPlainMask(ShapeCanvas& c, SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Rect:
            // The box reaches past the canvas edge at 1, so even the outermost pixels, centred at
            // 1 - 1/128, get full coverage and no soft border.
            c.Fill([](vec2 p) { return SdBox(p, {0, 0}, {1.2f, 1.2f}); }, kWhite);
            break;
        case SpriteShape::RoundedRect:
            c.Fill([](vec2 p) { return SdBox(p, {0, 0}, {0.94f, 0.94f}, 0.35f); }, kWhite);
            break;
        case SpriteShape::Circle:
            c.Fill([](vec2 p) { return SdCircle(p, {0, 0}, 0.94f); }, kWhite);
            break;
        case SpriteShape::Ring:
            c.Fill([](vec2 p) { return std::abs(glm::length(p) - 0.8f) - 0.14f; }, kWhite);
            break;
        case SpriteShape::SoftCircle:
            c.FillShaded([](vec2 p) { return SdCircle(p, {0, 0}, 0.96f); },
                         [](vec2 p) {
                             // t falls from 1 at the centre to 0 at radius 0.96, so the fade ends
                             // where the disc does and leaves no visible rim. Halfway out, at
                             // 0.48, t is 0.75 and the alpha 0.5625.
                             const float t = std::clamp(1.0f - glm::dot(p, p) / (0.96f * 0.96f), 0.0f, 1.0f);
                             return vec4(1.0f, 1.0f, 1.0f, t * t);
                         });
            break;
        case SpriteShape::Dot:
            c.Fill([](vec2 p) { return SdCircle(p, {0, 0}, 0.45f); }, kWhite);
            break;
        default:
            return false;
    }
    return true;
}

// The symbols (check, cross, plus, arrow, star, lock, gear, shirt).
void PaintSymbolMask(ShapeCanvas& c, SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Check:
            c.Fill([](vec2 p) {
                return std::min(SdSegment(p, {-0.62f, 0.04f}, {-0.2f, -0.4f}, 0.15f),
                                SdSegment(p, {-0.2f, -0.4f}, {0.66f, 0.52f}, 0.15f));
            }, kWhite);
            break;
        case SpriteShape::Cross:
            c.Fill([](vec2 p) {
                return std::min(SdSegment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                                SdSegment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f));
            }, kWhite);
            break;
        case SpriteShape::Plus:
            c.Fill([](vec2 p) {
                return std::min(SdSegment(p, {-0.72f, 0}, {0.72f, 0}, 0.16f), SdSegment(p, {0, -0.72f}, {0, 0.72f}, 0.16f));
            }, kWhite);
            break;
        case SpriteShape::Arrow:
            c.Fill([](vec2 p) {
                const float shaft = SdBox(p, {-0.33f, 0}, {0.45f, 0.17f}, 0.05f);
                const float head = SdPolygon(p, {{0.0f, 0.66f}, {0.88f, 0.0f}, {0.0f, -0.66f}}) - 0.04f;
                return std::min(shaft, head);
            }, kWhite);
            break;
        case SpriteShape::Star:
            FillStar(c, {0, -0.04f}, 0.96f, 0.42f, kWhite);
            break;
        case SpriteShape::Lock:
            c.Fill([](vec2 p) {
                const vec2 q = p - vec2(0, 0.22f);
                // Above q.y = 0 the shackle is half a ring between radii 0.29 and 0.51; below, it
                // is two straight legs of the same width. The legs end at p.y = -0.08, inside the
                // body, whose top is at 0.16.
                const float shackle = q.y > 0.0f ? std::abs(glm::length(q) - 0.4f) - 0.11f
                                                 : std::max(std::abs(std::abs(q.x) - 0.4f) - 0.11f, -(q.y + 0.3f));
                const float body = SdBox(p, {0, -0.36f}, {0.66f, 0.52f}, 0.14f);
                const float hole =
                    std::min(SdCircle(p, {0, -0.26f}, 0.14f), SdBox(p, {0, -0.5f}, {0.06f, 0.2f}, 0.04f));
                return std::min(shackle, Subtract(body, hole));
            }, kWhite);
            break;
        case SpriteShape::Gear:
            c.Fill([](vec2 p) {
                const float r = glm::length(p);
                const float a = std::atan2(p.y, p.x);
                // Multiplying the angle by 8 gives eight teeth; the gain of 3 with the clamp
                // flattens tips and gaps. At angle 0 tooth is 1 and the rim lies at 0.92; at 22.5
                // degrees tooth is 0 and the rim lies at 0.7.
                const float tooth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
                const float rim = (r - (0.7f + 0.22f * tooth)) * 0.8f;
                return Subtract(rim, SdCircle(p, {0, 0}, 0.3f));
            }, kWhite);
            break;
        case SpriteShape::Shirt:
            c.Fill([](vec2 p) {
                return SdPolygon(p, {{-0.34f, 0.8f}, {-0.14f, 0.8f}, {-0.08f, 0.68f}, {0.0f, 0.65f}, {0.08f, 0.68f},
                                     {0.14f, 0.8f}, {0.34f, 0.8f}, {0.92f, 0.44f}, {0.72f, 0.08f}, {0.5f, 0.2f},
                                     {0.5f, -0.86f}, {-0.5f, -0.86f}, {-0.5f, 0.2f}, {-0.72f, 0.08f},
                                     {-0.92f, 0.44f}}) - 0.04f;
            }, kWhite);
            break;
        default:
            break;
    }
}

void PaintMask(ShapeCanvas& c, SpriteShape shape) {
    if (!PaintPlainMask(c, shape)) PaintSymbolMask(c, shape);
}

void Paint(ShapeCanvas& c, SpriteShape shape) {
    if (!IsIconShape(shape)) return PaintMask(c, shape);
    // An icon with no painter leaves the canvas transparent, yet PaintCell still counts its cell
    // as painted.
    if (const ShapePainter paint = Icons().painters[static_cast<size_t>(shape)]) paint(c);
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SpriteAtlas::SpriteAtlas() {
    const int rows = (kSpriteShapeCount + kColumns - 1) / kColumns;
    width_ = kColumns * kCellSize;
    // Forty shapes in eight columns need five rows, 640 pixels; doubling from 1 gives a height of
    // 1024.
    height_ = 1;
    while (height_ < rows * kCellSize) height_ *= 2;
    // pixels_ gets its final size here and is not resized later, so pointers from CellPixel stay
    // valid while other cells are painted.
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    painted_.assign(kSpriteShapeCount, false);
    painted_[static_cast<size_t>(SpriteShape::None)] = true;  // no picture: its cell stays empty
    paintOrder_.reserve(kSpriteShapeCount);
}

void SpriteAtlas::PaintCell(SpriteShape shape) const {
    painted_[static_cast<size_t>(shape)] = true;
    ShapeCanvas canvas(kCellSize);
    Paint(canvas, shape);
    const int ox = CellX(shape), oy = CellY(shape);
    for (int y = 0; y < kCellSize; ++y) {
        uint8_t* row = &pixels_[(static_cast<size_t>(oy + y) * width_ + ox) * 4];
        for (int x = 0; x < kCellSize; ++x) {
            const glm::vec4& p = canvas.At(x, y);
            for (int k = 0; k < 4; ++k) row[x * 4 + k] = ToByte(p[k]);
        }
    }
    // Added only after the bytes are in place, and once per shape, which cellsToPaint relies on
    // for its count.
    paintOrder_.push_back(shape);
}

bool SpriteAtlas::PaintNext() const {
    for (int s = 1; s < kSpriteShapeCount; ++s)
        if (!painted_[static_cast<size_t>(s)]) {
            PaintCell(static_cast<SpriteShape>(s));
            return true;
        }
    return false;
}

SpriteAtlas SpriteAtlas::Build() {
    SpriteAtlas atlas;
    atlas.pixels();
    return atlas;
}

const std::vector<uint8_t>& SpriteAtlas::pixels() const {
    for (int s = 1; s < kSpriteShapeCount; ++s) Use(static_cast<SpriteShape>(s));
    return pixels_;
}

const SpriteAtlas& SpriteAtlas::Get() {
    static const SpriteAtlas atlas = [] {
        // From here on RegisterIcon refuses new pictures. Build leaves this flag alone, so
        // pictures can still be registered after it.
        Icons().built = true;
        return SpriteAtlas();
    }();
    return atlas;
}

bool SpriteAtlas::RegisterIcon(SpriteShape shape, ShapePainter paint) {
    const std::string name(SpriteShapeName(shape));
    if (!IsIconShape(shape) || name.empty() || !paint) {
        Log::Error("SpriteAtlas: '" + name + "' takes no picture (only icon shapes do, and a picture needs a painter)");
        return false;
    }
    ShapePainter& slot = Icons().painters[static_cast<size_t>(shape)];
    // Tested before the built flag, so that repeating a registration succeeds even after the atlas
    // is made.
    if (slot == paint) return true;
    if (Icons().built) {
        Log::Error("SpriteAtlas: the picture of '" + name + "' comes too late, the atlas is already made");
        return false;
    }
    slot = paint;
    return true;
}

bool SpriteAtlas::RegisterIcon(std::string_view name, ShapePainter paint) {
    SpriteShape shape = SpriteShape::None;
    if (!TryParseSpriteShape(name, shape)) {
        // A new name takes a cell only with a picture, and only while the atlas can still show it.
        if (!paint) {
            Log::Error("SpriteAtlas: '" + std::string(name) + "' takes no picture (a picture needs a painter)");
            return false;
        }
        if (Icons().built) {
            Log::Error("SpriteAtlas: the picture of '" + std::string(name) + "' comes too late, the atlas is already made");
            return false;
        }
        shape = AddIconName(name);
        if (shape == SpriteShape::None) return false;
    }
    // A name that was already known skips the checks above; this overload applies its own and also
    // refuses a mask's name such as "star".
    return RegisterIcon(shape, paint);
}

Rect SpriteAtlas::CellRect(SpriteShape shape) const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float x = static_cast<float>(CellX(shape)), y = static_cast<float>(CellY(shape));
    const float cell = static_cast<float>(kCellSize);
    // The half texel puts the cell's edges on texel centres, so linear filtering at full size does
    // not mix in the neighbour. For Rect, in column 1 of the 1024-wide texture, u starts at
    // 128.5/1024 and spans 127/1024, ending at 255.5/1024.
    return {(x + 0.5f) / w, (y + 0.5f) / h, (cell - 1.0f) / w, (cell - 1.0f) / h};
}

const uint8_t* SpriteAtlas::CellPixel(SpriteShape shape, int x, int y) const {
    Use(shape);
    const int px = CellX(shape) + x, py = CellY(shape) + y;
    // x and y must lie in 0..127. Pixels of the same cell row follow one another, while the next
    // row starts width_ * 4 bytes further on.
    return &pixels_[(static_cast<size_t>(py) * width_ + px) * 4];
}

}  // namespace engine
