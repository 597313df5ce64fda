#pragma once
// What RenderDevice::EndFrame hands a backend: one frame's state and draw lists, already batched and in
// drawing order. Backends only translate this into API calls; every decision (culling, batching, order)
// is made once in RenderDevice, so the null backend sees exactly what the GL backend draws.
//
// Drawing order: opaque meshes, sky (only where nothing was drawn, above the horizon), shadow quads, transparent meshes,
// effect quads (particles, trails, world text), then the 2D batches in submission order.
#include <array>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/RenderTypes.h"

namespace engine {

class Font;

struct FrameSettings {
    int width = 0, height = 0;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f}, invViewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    bool frontFaceClockwise = false;  // true under a left-handed view and projection
    // Defaults: a soft sun from above, a little from the left and from behind a camera looking down +z.
    glm::vec3 lightDir = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.45f));  // the way the light travels
    // Sun plus ambient come to about 1 on an upward face, so colours show as given on tops.
    glm::vec3 lightColor{0.62f, 0.6f, 0.56f};
    glm::vec3 ambient{0.45f, 0.48f, 0.54f};
    bool fog = false;
    glm::vec3 fogColor{1.0f};
    float fogStart = 0.0f, fogEnd = 0.0f;
    bool sky = false;
    glm::vec3 skyTop{0.0f}, skyHorizon{0.0f};
    // Set by EndFrame under a sky: the part of the frame above the horizon line (clip-space x, y, a convex
    // fan; none when the view looks down), the only part the sky shades. Below the line it is its horizon
    // colour, which the clear colour then is.
    std::array<glm::vec2, 5> skyCorners{};
    int skyCornerCount = 0;
};

// One instance of a mesh batch: its world matrix and a colour multiplied with the batch's.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
};

struct MeshBatch {
    MeshId mesh = kNoMesh;
    glm::vec4 color{1.0f};
    bool lit = true;
    // False when every instance lies nearer the camera than the fog's start (or there is no fog): the
    // fog would add nothing to any of its pixels, so they may be shaded without it.
    bool fog = true;
    uint32_t firstInstance = 0, instanceCount = 0;
};

// Fragment modes of quad vertices.
enum class QuadMode : uint8_t { Atlas = 0, RoundBox = 1, Ellipse = 2, Text = 3 };

// What the pixels of a quad batch need (QuadBatch3D/2D::features), so that a backend can shade them with
// only those parts: on a software rasteriser every branch of a shader costs, taken or not. A 3D batch
// with none is plain colour (Rect quads: trails).
enum QuadFeature : uint8_t {
    kQuadAtlas = 1,       // sprite atlas cells
    kQuadText = 2,        // distance-field glyphs
    kQuadShapes = 4,      // exact rounded boxes and ellipses (2D)
    kQuadRadialFill = 8,  // radial fills (2D)
};
inline constexpr int kQuadFeatureSets = 16;

inline uint8_t QuadFeatureOf(QuadMode mode) {
    switch (mode) {
        case QuadMode::Atlas: return kQuadAtlas;
        case QuadMode::Text: return kQuadText;
        case QuadMode::RoundBox:
        case QuadMode::Ellipse: return kQuadShapes;
    }
    return kQuadAtlas;
}

// 3D quads come as four vertices each (bottom-left, bottom-right, top-right, top-left).
struct QuadVertex3D {
    glm::vec3 pos;
    glm::vec2 uv;
    uint32_t color;  // RGBA8, straight alpha
    float mode;      // QuadMode::Atlas or QuadMode::Text
    float dilate;    // text: distance-field units the edge moves out (outlines)
};

struct QuadBatch3D {
    uint32_t firstQuad = 0, quadCount = 0;
    BlendMode blend = BlendMode::Alpha;
    const Font* font = nullptr;  // atlas of Text quads; null when none
    uint8_t features = 0;        // QuadFeature bits
};

// 2D quads: positions in canvas units; local is the offset from the sprite's centre (xy) and its half
// size (zw), unrotated, for the distance-function shapes and radial fills.
struct QuadVertex2D {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 local;
    uint32_t color;
    glm::vec4 shape;  // x: QuadMode, y: corner radius, z: border width (0 = filled), w: text dilation
    glm::vec4 fill;   // x: 1 for radial fill, y: amount, z: origin, w: 1 clockwise / 0 counter-clockwise
};

struct QuadBatch2D {
    uint32_t firstQuad = 0, quadCount = 0;
    const Font* font = nullptr;
    glm::vec2 canvasSize{0.0f};  // canvas units spanning the frame
    bool clip = false;
    int scissor[4] = {0, 0, 0, 0};  // framebuffer pixels: x, y (bottom), width, height
    uint8_t features = 0;           // QuadFeature bits
};

struct RenderFrame {
    const FrameSettings* settings = nullptr;
    std::span<const MeshInstance> instances;
    std::span<const MeshBatch> opaqueBatches;
    std::span<const MeshBatch> transparentBatches;
    std::span<const QuadVertex3D> vertices3D;
    std::span<const QuadBatch3D> shadowBatches;
    std::span<const QuadBatch3D> effectBatches;
    std::span<const QuadVertex2D> vertices2D;
    std::span<const QuadBatch2D> batches2D;
};

}  // namespace engine
