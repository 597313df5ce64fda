#pragma once
// The renderer's front end. A frame is recorded between BeginFrame and EndFrame, then handed to the
// backend (GL ES 3 / GL 3.3, or the null backend for tests) already culled, batched and ordered.
//
//   BeginFrame(w, h, clear)                 starts recording; camera, light, fog and sky reset to defaults
//   SetCamera / SetLight / SetFog / SetSky  3D state (set the camera before drawing meshes: culling uses it)
//   DrawMeshInstances, DrawShadowBlob, DrawQuads3D, DrawStrip3D, DrawText3D
//   Begin2D(canvasW, canvasH)               then DrawSprite, DrawText, PushClip / PopClip (painter's order)
//   EndFrame()                              draws everything; stats() tells what it took
//   ReadPixels(rgba)                        the last frame, bottom row first
//
// Mesh draws with the same mesh, colour and lit flag are merged into one instanced draw however many
// calls they came from, so a scene walker may call DrawMeshInstances once per object. A mesh with
// coarser levels (SetMeshLods; the round built-ins have them) is drawn with the coarsest one its size on
// screen allows. The recording buffers are reused: once warmed up a frame allocates nothing.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Budget.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;
struct MeshData;

// One 2D image. Rect, RoundedRect, Circle and Ring are exact at any size; other shapes use the atlas.
struct SpriteDraw {
    Rect rect;
    SpriteShape shape = SpriteShape::Rect;
    glm::vec4 color{1.0f};
    float cornerRadius = -1.0f;  // RoundedRect; below zero picks a fifth of the shorter side
    float border = 0.0f;         // > 0 draws only an outline this wide (Rect, RoundedRect, Circle); Ring's width
    SpriteFill fill;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of an atlas shape's cell to show
    float rotation = 0.0f;            // radians, counter-clockwise about the pivot
    glm::vec2 pivot{0.5f, 0.5f};      // fraction of the rect
};

// A 3D quad: corners bottom-left, bottom-right, top-right, top-left.
struct Quad3D {
    glm::vec3 corners[4];
    glm::vec4 color{1.0f};

    // A quad facing along cross(right, up), centred, size in world units, turned by rotation (radians).
    static Quad3D Billboard(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up, glm::vec2 size,
                            float rotation, const glm::vec4& color);
};

// A trail or ribbon point: the strip runs through left and right; v runs 0..1 along the shape's cell.
struct StripPoint3D {
    glm::vec3 left, right;
    glm::vec4 color{1.0f};
    float v = 0.0f;
};

class RenderDevice {
public:
    // budget: the room its frame lists are made with (the engine's MemoryBudget::device).
    explicit RenderDevice(const DeviceBudget& budget = {});
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual std::string_view backendName() const = 0;

    // --- Meshes ---
    // Copies the geometry to the device. kNoMesh, with an error log, when it does not validate.
    MeshId CreateMesh(const MeshData& mesh);
    void DestroyMesh(MeshId id);
    // A MeshLibrary primitive by name, created on first use with its coarser levels. kNoMesh (logged)
    // for an unknown name.
    MeshId GetMesh(std::string_view builtinName);
    // Instances of `mesh` whose bounding sphere spans fewer than belowPixels pixels of the frame's height
    // are drawn with that level's mesh instead (levels finest first, falling thresholds; at most
    // kMaxLods). The levels stay the caller's to destroy; an empty list turns levels off.
    struct MeshLod {
        MeshId mesh = kNoMesh;
        float belowPixels = 0.0f;
    };
    static constexpr size_t kMaxLods = 3;
    void SetMeshLods(MeshId mesh, std::span<const MeshLod> lods);

    // --- Frame ---
    void BeginFrame(int width, int height, const glm::vec4& clearColor);
    void SetCamera(const glm::mat4& view, const glm::mat4& proj, const glm::vec3& cameraPos);
    // direction: the way the light travels (towards the scene); normalised here.
    void SetLight(const glm::vec3& direction, const glm::vec3& color, const glm::vec3& ambient);
    // Linear fog by distance from the camera; end <= start turns it off. Set it before drawing meshes, like
    // the camera: meshes nearer than its start are shaded without it.
    void SetFog(const glm::vec3& color, float start, float end);
    // A vertical gradient behind the scene, by view direction: horizon colour level, top colour overhead.
    void SetSky(const glm::vec3& top, const glm::vec3& horizon);
    void ClearSky();

    // Instances outside the view are dropped. A colour with alpha below 1 is drawn blended after the
    // opaque scene. instanceColors, when given, has one colour per transform, multiplied with color.
    void DrawMeshInstances(MeshId mesh, const glm::vec4& color, bool lit, std::span<const glm::mat4> transforms);
    void DrawMeshInstances(MeshId mesh, const glm::vec4& color, bool lit, std::span<const glm::mat4> transforms,
                           std::span<const glm::vec4> instanceColors);
    // A soft round shadow lying on the ground (XZ plane) at the given point.
    void DrawShadowBlob(const glm::vec3& groundPos, float radius, float opacity = 0.35f);
    // Camera-facing effects: depth-tested, not depth-written, both sides visible, in submission order.
    void DrawQuads3D(std::span<const Quad3D> quads, SpriteShape shape, BlendMode blend = BlendMode::Alpha);
    // Points that lie on the straight, even run between their neighbours (within a fraction of a pixel
    // near the camera and a step of colour) are left out: a straight trail is drawn as one quad.
    void DrawStrip3D(std::span<const StripPoint3D> points, SpriteShape shape, BlendMode blend = BlendMode::Alpha);
    // Text on the XY plane of world (x right, y up), laid out around the origin by the style's alignment;
    // style.size is in world units.
    void DrawText3D(const Font& font, const glm::mat4& world, std::span<const TextRun> runs, const TextStyle& style);

    // Starts (another) 2D layer over everything drawn so far; canvas units span the whole frame.
    void Begin2D(float canvasWidth, float canvasHeight);
    void DrawSprite(const SpriteDraw& sprite);
    void DrawSprite(const Rect& rect, SpriteShape shape, const glm::vec4& color);
    // Clips later 2D draws to the rectangle (intersected with the current clip) until the matching PopClip.
    void PushClip(const Rect& rect);
    void PopClip();
    void DrawText(const Font& font, const Rect& box, std::span<const TextRun> runs, const TextStyle& style);
    void DrawText(const Font& font, const Rect& box, std::string_view text, const glm::vec4& color,
                  const TextStyle& style);

    void EndFrame();

    // The last frame's pixels, RGBA8, bottom row first; rgba must hold width * height * 4 bytes.
    virtual bool ReadPixels(std::span<uint8_t> rgba) = 0;
    // Blocks until the device has finished drawing (benchmarks).
    virtual void WaitIdle() {}
    // Frames the device still needs to get ready ahead of first uses: after the first frame it draws one
    // drawing state (program, blend, depth, textures) a frame where nothing shows, and paints one sprite
    // shape not shown yet. 0 when it needs no such step.
    virtual int statesToPrepare() const { return 0; }

    const RenderStats& stats() const { return stats_; }
    const FrameSettings& settings() const { return settings_; }
    // The camera's right and up in world space, for billboards (particles, world text).
    glm::vec3 viewRight() const { return {settings_.view[0][0], settings_.view[1][0], settings_.view[2][0]}; }
    glm::vec3 viewUp() const { return {settings_.view[0][1], settings_.view[1][1], settings_.view[2][1]}; }
    bool inFrame() const { return inFrame_; }

protected:
    const DeviceBudget& budget() const { return budget_; }

    // Backend hooks. UploadMesh returns false (and logs) when the device cannot hold the mesh.
    virtual bool UploadMesh(MeshId id, const MeshData& mesh) = 0;
    virtual void ReleaseMesh(MeshId id) = 0;
    virtual void Execute(const RenderFrame& frame) = 0;

private:
    struct MeshInfo {
        bool alive = false;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        uint32_t triangles = 0;
        std::array<MeshLod, kMaxLods> lods{};
        uint8_t lodCount = 0;
        bool ownsLods = false;  // built-ins: destroyed with the mesh
    };
    struct MeshCall {
        MeshId mesh;
        glm::vec4 color;
        bool lit;
        bool transparent;
        bool fog;
        uint32_t first, count;  // in staging_
        uint32_t sequence;
    };

    bool CheckFrame(const char* what);
    bool Check2D(const char* what);
    void AddMeshCall(MeshId mesh, const glm::vec4& color, bool lit, std::span<const glm::mat4> transforms,
                     std::span<const glm::vec4> instanceColors);
    void BuildMeshBatches();
    // solid: the quad's colour is its picture (a Rect cell), so its batch may skip the atlas.
    void AddQuad3D(std::vector<QuadVertex3D>& verts, std::vector<QuadBatch3D>& batches, const QuadVertex3D* quad,
                   BlendMode blend, const Font* font, bool solid = false);
    void AddQuad2D(const QuadVertex2D* quad, const Font* font);
    void AddGlyphs2D(const Font& font, glm::vec2 offset, const glm::vec4* tint, float dilate, bool withSprites);
    void AddGlyphs3D(const Font& font, const glm::mat4& world, glm::vec2 offset, const glm::vec4* tint, float dilate,
                     bool withSprites);
    bool IsCulled(const glm::vec3& center, float radius) const;
    // Marks in `keep` (one flag a point) the points the drawn strip needs.
    static void SimplifyStrip(std::span<const StripPoint3D> points, std::span<uint8_t> keep);
    MeshId PickLod(MeshId mesh, const MeshInfo& info, const glm::vec3& center, float radius) const;
    void UpdateScissor();
    void CheckBudgets() const;

    DeviceBudget budget_;
    FrameSettings settings_;
    RenderStats stats_;
    bool inFrame_ = false;
    bool in2D_ = false;
    std::array<glm::vec4, 6> frustum_{};
    glm::vec4 clipW_{0.0f, 0.0f, 0.0f, 1.0f};  // the view-projection's last row: clip w of a world point
    float pixelsPerUnit_ = 1.0f;                // frame pixels of a unit at clip w = 1, vertically

    std::vector<MeshInfo> meshes_;   // indexed by MeshId
    std::vector<MeshId> freeIds_;
    std::vector<MeshId> builtin_;    // by MeshLibrary::names() index

    int culledPending_ = 0;
    bool fogAfterMeshes_ = false;  // SetFog came after mesh draws: every batch keeps the fog
    std::vector<MeshCall> calls_;
    std::vector<MeshInstance> staging_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> opaque_, transparent_;

    std::vector<QuadVertex3D> shadowVerts_, effectVerts_, verts3D_;
    std::vector<QuadBatch3D> shadowBatches_, effectBatches_;

    std::vector<QuadVertex2D> verts2D_;
    std::vector<QuadBatch2D> batches2D_;
    glm::vec2 canvas_{0.0f};
    std::vector<Rect> clipStack_;
    bool clipOn_ = false;
    int scissor_[4] = {0, 0, 0, 0};

    TextLayout layout_;
};

}  // namespace engine
