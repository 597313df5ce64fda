/*
 * Turns the current scene into one device frame: the 3D world first, seen from the main camera,
 * then the canvases on top. Within the 3D part the camera, sky, fog and light go to the device
 * before anything is drawn, then come meshes with their blob shadows, particles, trails and world
 * text. Meshes come from the process-wide grid, which is held from construction to destruction;
 * the other kinds come from their classes' own lists of active objects. The vertex and text
 * buffers live in the Impl and are refilled for each object, so their capacity carries over
 * between draws. Counters are cleared at the start of a frame and filled in as the passes run.
 */
#include "engine/render/scene/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/core/Budget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/RendererGrid.h"
#include "engine/render/scene/detail/CanvasPainter.h"
#include "engine/render/scene/detail/LabelRuns.h"
#include "engine/render/scene/detail/SpriteNames.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {

constexpr float kShadowOpacity = 0.35f;
// Full opacity at height 0, falling in a straight line to this height and constant above it.
constexpr float kShadowFadeHeight = 4.0f;  // a blob fades to a third by this height above the ground

}  // namespace

struct SceneRenderer::Impl {
    RendererGrid* grid = nullptr;
    const Font* font = nullptr;
    // Kept apart from the pointer because null is a valid choice: it tells "no font wanted" from
    // "not looked up yet".
    bool fontChosen = false;
    bool warnedNoCamera = false;
    Stats stats;
    // Scratch for one particle system or one trail at a time; nothing in these buffers is meant to
    // last past the draw call that uses them.
    std::vector<Quad3D> quads;
    std::vector<StripPoint3D> strip;
    std::vector<TextRun> runs;
    // Must stay declared above painter, whose initializer reads budget.labelRuns; members are
    // initialized in declaration order.
    RenderBudget budget = EngineBudget();
    detail::CanvasPainter painter{budget.labelRuns};

    // Room for a busy scene's particles and trails from the first frame, not grown as their counts peak.
    Impl() {
        ReserveBudget(quads, budget.quads);
        ReserveBudget(strip, budget.strip);
    }

    // The engine's MemoryBudget::render; a renderer made without an engine takes the usual figures.
    static RenderBudget EngineBudget() {
        const Engine* engine = Engine::TryGet();
        return engine ? engine->budget().render : RenderBudget{};
    }

    // Looks the default font up on first need, so a SetFont before the first frame avoids the
    // lookup. The result is remembered even when it is null, and callers must allow for that.
    const Font* LabelFont() {
        if (!fontChosen) {
            font = Font::Shared(FontWeight::Bold);
            fontChosen = true;
        }
        return font;
    }

    void Draw3D(RenderDevice& d, const Camera& camera, int width, int height);
    void DrawMeshes(RenderDevice& d, const glm::mat4& viewProj);
    void DrawParticles(RenderDevice& d);
    void DrawTrails(RenderDevice& d, const glm::vec3& eye);
    void DrawWorldTexts(RenderDevice& d, const Camera& camera);
    void DrawCanvases(RenderDevice& d);
};

// Each renderer takes one hold on the grid here and gives it back in the destructor; copying is
// deleted, so the two stay paired.
SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) { impl_->grid = &RendererGrid::Acquire(); }

SceneRenderer::~SceneRenderer() { RendererGrid::Release(); }

// Only the pointer is kept, so the font has to outlive its use here. Passing null also marks the
// choice as made, which stops LabelFont from falling back to the shared font.
void SceneRenderer::SetFont(const Font* font) {
    impl_->font = font;
    impl_->fontChosen = true;
}

const SceneRenderer::Stats& SceneRenderer::stats() const { return impl_->stats; }

void SceneRenderer::Draw(RenderDevice& device, int width, int height) {
    Impl& m = *impl_;
    m.stats = {};
    const Camera* camera = Camera::main();
    if (!camera && !m.warnedNoCamera) {
        Log::Warning("SceneRenderer: no main camera (a live camera tagged MainCamera); only the UI is drawn");
        m.warnedNoCamera = true;
    }
    // A camera coming back re-arms the warning, so each new stretch without one is reported once.
    if (camera) m.warnedNoCamera = false;
    device.BeginFrame(width, height, camera ? camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (camera) m.Draw3D(device, *camera, width, height);
    m.DrawCanvases(device);
    device.EndFrame();
}

// Sets up the view and then runs the 3D passes. SetCamera has to come first, as the later passes
// read the view's right and up axes back from the device.
void SceneRenderer::Impl::Draw3D(RenderDevice& d, const Camera& camera, int width, int height) {
    const Transform* t = camera.transform();
    const glm::vec3 eye = t->position();
    const glm::mat4 view = camera.viewMatrix();
    // Past the fog's end everything is fog colour: stop the view there, so an endless track costs nothing
    // beyond it.
    float farPlane = camera.farClipPlane;
    // An empty or inverted range counts as no fog at all, for the far plane as well as for the
    // device.
    const bool fog = camera.fog && camera.fogEnd > camera.fogStart;
    if (fog) farPlane = std::min(farPlane, camera.fogEnd);
    // A fog end at or before the near plane would make the projection's depth range zero or
    // negative. With near 0.3 and fog ending at 0.2, the far plane becomes 0.303.
    farPlane = std::max(farPlane, camera.nearClipPlane * 1.01f);
    // A height of 0, as a minimized window may report, is taken as 1 to keep the division defined.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 proj = PerspectiveLH(camera.VerticalFieldOfView(aspect), aspect, camera.nearClipPlane, farPlane);
    d.SetCamera(view, proj, eye);
    if (camera.sky) d.SetSky(glm::vec3(camera.skyTopColor), glm::vec3(camera.skyHorizonColor));
    if (fog) d.SetFog(glm::vec3(camera.fogColor), camera.fogStart, camera.fogEnd);
    if (const Light* light = Light::main()) {
        // Exposure: the ground and every other upward face show their colour as given, never washed out
        // to white; a brighter light or ambient only shifts the balance between lit and shaded sides.
        const glm::vec3 dir = light->direction();
        glm::vec3 sun = light->radiance(), ambient = glm::vec3(light->ambient);
        // The light on a face pointing straight up: its normal is (0, 1, 0), so the sun's share is
        // -dir.y, and a sun from below adds nothing.
        const glm::vec3 peak = ambient + sun * std::max(-dir.y, 0.0f);
        const float brightest = std::max({peak.r, peak.g, peak.b});
        // One divisor for all channels and both lights keeps hue and balance. Ambient 0.6 and sun
        // 1.2 at dir.y = -0.5 peak at 1.2, so they become 0.5 and 1.0 and peak at exactly 1.
        // Dimmer scenes are left alone, not brightened.
        if (brightest > 1.0f) {
            sun /= brightest;
            ambient /= brightest;
        }
        d.SetLight(dir, sun, ambient);
    }

    DrawMeshes(d, proj * view);
    DrawParticles(d);
    DrawTrails(d, eye);
    DrawWorldTexts(d, camera);
}

void SceneRenderer::Impl::DrawMeshes(RenderDevice& d, const glm::mat4& viewProj) {
    grid->ForEachInView(viewProj, [&](MeshRenderer& r, const glm::mat4& world) {
        // Such a renderer still counts in meshCandidates, because the grid counts before it calls
        // the visitor.
        if (!MeshRenderer::IsKnownMesh(r.mesh)) return;  // reported when the renderer woke
        const MeshId mesh = d.GetMesh(r.mesh);
        d.DrawMeshInstances(mesh, r.drawColor(), r.drawLit(), {&world, 1});
        if (r.castShadow && r.shadowRadius > 0.0f) {
            const glm::vec3 p(world[3]);
            // The larger of the two ground-plane scales, so the round blob covers the wider side;
            // the vertical scale plays no part. Scales of 2 and 3 with radius 0.5 give 1.5.
            const float scale = std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
            const float height = std::max(p.y, 0.0f);
            // At height 2 the fade is 1 - 0.5 * 2/3, about 0.67, for an opacity near 0.23; from
            // height 4 up it stays at a third, near 0.12. Below the ground counts as height 0.
            const float fade = 1.0f - std::min(height / kShadowFadeHeight, 1.0f) * (2.0f / 3.0f);
            d.DrawShadowBlob({p.x, 0.0f, p.z}, r.shadowRadius * scale, kShadowOpacity * fade);
            ++stats.shadows;
        }
    });
    // Copied right after the query, since the grid is shared and its next query starts the count
    // again.
    stats.meshCandidates = grid->stats().candidates;
}

void SceneRenderer::Impl::DrawParticles(RenderDevice& d) {
    const glm::vec3 right = d.viewRight(), up = d.viewUp();
    for (const ParticleSystem* ps : ParticleSystem::Active()) {
        const auto particles = ps->particles();
        if (particles.empty()) continue;
        const SpriteShape shape = detail::SpriteByName(ps->sprite);
        if (shape == SpriteShape::None) continue;
        // Sprite and blend mode hold for a whole draw call, so each system fills and submits its
        // own batch.
        quads.clear();
        for (const Particle& p : particles) {
            if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
            quads.push_back(Quad3D::Billboard(p.position, right, up, {p.size, p.size}, 0.0f, p.color));
        }
        CheckBudget(quads, budget.quads);
        d.DrawQuads3D(quads, shape, ps->additive ? BlendMode::Additive : BlendMode::Alpha);
        stats.particles += static_cast<int>(quads.size());
    }
}

void SceneRenderer::Impl::DrawTrails(RenderDevice& d, const glm::vec3& eye) {
    for (const TrailRenderer* trail : TrailRenderer::Active()) {
        const int n = trail->pointCount();
        // A ribbon needs two points, and v below divides by n - 1.
        if (n < 2) continue;
        const SpriteShape shape = detail::SpriteByName(trail->sprite);
        if (shape == SpriteShape::None) continue;
        strip.clear();
        // Direction used until the trail yields a usable one of its own.
        glm::vec3 lastSide = d.viewRight();
        for (int i = 0; i < n; ++i) {
            const glm::vec3 p = trail->Point(i).position;
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // corners; the clamped indices make the two ends use their single neighbour.
            const glm::vec3 along =
                trail->Point(std::min(i + 1, n - 1)).position - trail->Point(std::max(i - 1, 0)).position;
            // Across the trail and across the view, so the ribbon shows its width from any side.
            glm::vec3 side = glm::cross(along, eye - p);
            const float len = glm::length(side);
            // The cross product vanishes when the trail runs straight at the eye or the neighbours
            // coincide. Reusing the last side avoids dividing by zero and keeps the ribbon from
            // twisting there.
            side = len > 1e-6f ? side / len : lastSide;
            lastSide = side;
            const float half = 0.5f * trail->WidthAt(i);
            StripPoint3D sp;
            sp.left = p - side * half;
            sp.right = p + side * half;
            sp.color = trail->ColorAt(i);
            // Runs from 0 at the first point to 1 at the last: five points get 0, 0.25, 0.5, 0.75
            // and 1.
            sp.v = static_cast<float>(i) / static_cast<float>(n - 1);
            strip.push_back(sp);
        }
        CheckBudget(strip, budget.strip);
        d.DrawStrip3D(strip, shape, trail->additive ? BlendMode::Additive : BlendMode::Alpha);
        ++stats.trails;
    }
}

void SceneRenderer::Impl::DrawWorldTexts(RenderDevice& d, const Camera& camera) {
    const Font* f = LabelFont();
    if (!f) return;
    const glm::vec3 right = d.viewRight(), up = d.viewUp();
    const glm::vec3 forward = camera.transform()->forward();
    for (const WorldText* label : WorldText::Enabled()) {
        // Written as a negated comparison so that a NaN size is skipped too.
        if (label->color.a <= 0.0f || !(label->fontSize > 0.0f)) continue;
        detail::BuildLabelRuns(*label, label->color.a, runs);
        if (runs.empty()) continue;
        const Transform* t = label->transform();
        glm::mat4 world;
        if (label->faceCamera) {
            const glm::vec3 s = t->lossyScale();
            // Builds the matrix from the camera's axes in place of the label's own rotation,
            // keeping its position and scale.
            world = glm::mat4(glm::vec4(right * s.x, 0.0f), glm::vec4(up * s.y, 0.0f), glm::vec4(forward * s.z, 0.0f),
                              glm::vec4(t->position(), 1.0f));
        } else {
            world = t->localToWorldMatrix();
        }
        // The box is centred on the object; the text hangs from the box's point its alignment names.
        const glm::vec2 anchor = AnchorFraction(label->alignment);
        // Measured from the box's centre: an anchor fraction of (0, 1) on a 4 x 2 box gives (-2,
        // 1).
        const glm::vec2 offset = (anchor - glm::vec2(0.5f)) * label->boxSize;
        // Multiplied on the right, so the offset is in the label's own space and turns and scales
        // with it.
        if (offset != glm::vec2(0.0f)) world = world * glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f));
        TextStyle style;
        style.size = label->fontSize;
        style.align = detail::HorizontalAlign(label->alignment);
        style.verticalAlign = detail::VerticalAlign(label->alignment);
        if (label->outline && label->outlineWidth > 0.0f) {
            style.outlineWidth = label->outlineWidth;
            style.outlineColor = label->outlineColor;
            // The outline fades out together with the text.
            style.outlineColor.a *= label->color.a;
        }
        d.DrawText3D(*f, world, runs, style);
        ++stats.worldTexts;
    }
}

// Canvases are laid out in Canvas::screenSize units, not in the pixel size given to Draw. With no
// canvas the image and label counts keep the zeros set at the frame's start.
void SceneRenderer::Impl::DrawCanvases(RenderDevice& d) {
    const auto canvases = Canvas::activeCanvases();
    if (canvases.empty()) return;
    const glm::ivec2 screen = Canvas::screenSize();
    d.Begin2D(static_cast<float>(screen.x), static_cast<float>(screen.y));
    painter.Begin(d, LabelFont());
    for (const Canvas* canvas : canvases) WalkCanvas(*canvas, painter);
    painter.End();
    // The counts outlast End and are only cleared by the next Begin.
    stats.images = painter.counts().images;
    stats.labels = painter.counts().labels;
}

}  // namespace engine
