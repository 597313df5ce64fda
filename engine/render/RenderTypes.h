#pragma once
// Small value types shared by the renderer's front end and its backends.
// Conventions: 3D uses whatever view and projection the caller gives (the engine's world is left-handed);
// 2D uses canvas pixels with the origin at the bottom left and y up, like the canvas itself.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"  // engine::Rect (x, y: bottom-left corner)

namespace engine {

// A mesh uploaded to a device; 0 is never a valid mesh.
using MeshId = uint32_t;
inline constexpr MeshId kNoMesh = 0;

enum class BlendMode : uint8_t { Alpha, Additive };

// How a filled image shows a part of itself (fill amount 0..1).
//   Horizontal: origin 0 = left, 1 = right.      Vertical: origin 0 = bottom, 1 = top.
//   Radial360:  origin 0 = bottom, 1 = right, 2 = top, 3 = left; sweeps clockwise unless told otherwise.
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct SpriteFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

// What the last EndFrame drew; filled identically by every backend.
struct RenderStats {
    int drawCalls = 0;        // every draw the backend issues, sky included
    int meshBatches = 0;      // instanced mesh draws (one per mesh + material)
    int meshInstances = 0;    // instances drawn
    int culledInstances = 0;  // instances dropped by the view frustum
    int quads3D = 0;          // particles, trails, shadow blobs, world-text glyphs
    int quads2D = 0;          // sprites and glyphs on canvases
    int batches3D = 0;
    int batches2D = 0;
    int triangles = 0;
};

// Packs a straight-alpha colour into RGBA8 (r in the lowest byte), rounding to nearest.
inline uint32_t PackColor(const glm::vec4& c) {
    auto byte = [](float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine
