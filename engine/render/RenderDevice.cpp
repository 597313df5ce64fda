/*
 * Records a frame's draw calls as batches and vertex lists, then hands them to the backend's
 * Execute. BeginFrame has to open the frame and Begin2D has to precede 2D draws; calls out of
 * order are logged and dropped. Mesh instances are culled and given a level of detail as they are
 * recorded, so the camera must be set before them; EndFrame sorts and merges them. Quads and
 * glyphs are not sorted: they extend the last batch or open a new one, which keeps their drawing
 * order. Text calls share one layout, overwritten by the next text.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/detail/SkyArea.h"

// Contents: meshes, frame state, mesh recording and batching, 3D quads, 2D quads and clips, EndFrame.
namespace engine {
namespace {

// Distance-field units an outline of the given width moves a glyph's edge, capped inside the padding.
float OutlineDilate(float width, float size) {
    if (width <= 0.0f || size <= 0.0f) return 0.0f;
    // width is in the same units as size, so the ratio turns it into pixels of the baked glyph:
    // width 2 at size 40 becomes a twentieth of kBakeSize.
    const float atlasPixels = width * Font::kBakeSize / size;
    return std::min(atlasPixels * Font::kDistancePerPixel, 0.45f);
}

bool SameColor(const glm::vec4& a, const glm::vec4& b) { return a == b; }

// The clip-space box, which is what an identity camera sees.
const std::array<glm::vec4, 6> kIdentityFrustum = {glm::vec4(1, 0, 0, 1), glm::vec4(-1, 0, 0, 1),
                                                   glm::vec4(0, 1, 0, 1), glm::vec4(0, -1, 0, 1),
                                                   glm::vec4(0, 0, 1, 1), glm::vec4(0, 0, -1, 1)};

}  // namespace

// The corners run round from -right -up to +right -up, +right +up and -right +up, the order in
// which DrawQuads3D pairs them with the uv corners. The lengths of right and up scale the result,
// so size is exact only when both are unit vectors.
Quad3D Quad3D::Billboard(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up, glm::vec2 size,
                         float rotation, const glm::vec4& color) {
    // A positive rotation turns right towards up. At a quarter turn c is 0 and s is 1, so size.x
    // runs along up and size.y along minus right.
    const float c = std::cos(rotation), s = std::sin(rotation);
    const glm::vec3 r = (c * right + s * up) * (size.x * 0.5f);
    const glm::vec3 u = (c * up - s * right) * (size.y * 0.5f);
    return {{center - r - u, center + r - u, center + r + u, center - r + u}, color};
}

// meshes_ starts with one dead entry, which keeps index 0 out of the ids CreateMesh hands out.
// builtin_ has a slot per library name, kNoMesh until GetMesh builds that mesh.
RenderDevice::RenderDevice(const DeviceBudget& budget)
    : budget_(budget), meshes_(1), builtin_(MeshLibrary::names().size(), kNoMesh) {
    // The quads' lists and the text layout start with room for a busy frame, so particles, sprites and
    // labels reaching a new high do not grow them in the middle of play.
    ReserveBudget(effectVerts_, budget_.effectVertices);
    ReserveBudget(verts3D_, budget_.vertices3D);
    ReserveBudget(verts2D_, budget_.vertices2D);
    ReserveBudget(batches2D_, budget_.batches2D);
    ReserveBudget(shadowBatches_, budget_.batches3D);
    ReserveBudget(effectBatches_, budget_.batches3D);
    layout_.Reserve(budget_.glyphs.count);
}

RenderDevice::~RenderDevice() = default;

// --- Meshes ---

MeshId RenderDevice::CreateMesh(const MeshData& mesh) {
    std::string why;
    if (!mesh.Validate(&why)) {
        Log::Error("RenderDevice: " + why);
        return kNoMesh;
    }
    // An id is an index into meshes_. Freed ids are used again, last freed first, before the table
    // grows, so an id kept after DestroyMesh can come to name another mesh.
    MeshId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<MeshId>(meshes_.size());
        meshes_.emplace_back();
    }
    // The upload comes before the entry is filled in, so a refused one leaves the slot dead and
    // its id can go straight back to the free list.
    if (!UploadMesh(id, mesh)) {
        freeIds_.push_back(id);
        return kNoMesh;
    }
    MeshInfo& info = meshes_[id];
    // The bounds are taken from the positions here, so culling does not depend on the caller
    // having run ComputeBounds.
    glm::vec3 lo = mesh.positions.front(), hi = lo;
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    info.alive = true;
    info.center = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    // The sphere is centred on the box but reaches only to the farthest vertex. For the corners of
    // a unit cube r2 is 0.75 and the radius about 0.87. Comparing squares leaves a single square
    // root for the end.
    for (const glm::vec3& p : mesh.positions) r2 = std::max(r2, glm::dot(p - info.center, p - info.center));
    info.radius = std::sqrt(r2);
    info.triangles = static_cast<uint32_t>(mesh.triangleCount());
    return id;
}

void RenderDevice::DestroyMesh(MeshId id) {
    // The alive test also stops a second destroy of the same id, which would put it on the free
    // list twice and give two later meshes one slot.
    if (id == kNoMesh || id >= meshes_.size() || !meshes_[id].alive) {
        Log::Warning("RenderDevice: DestroyMesh of a mesh that does not exist (" + std::to_string(id) + ")");
        return;
    }
    if (meshes_[id].ownsLods) {
        // This has to be a copy. Destroying a level strips it from the lists of the remaining
        // meshes, this one's included, so a loop over the live entry would skip: once level 0 is
        // gone, index 1 holds what was level 2.
        const MeshInfo info = meshes_[id];
        for (uint8_t i = 0; i < info.lodCount; ++i)
            if (meshes_[info.lods[i].mesh].alive) DestroyMesh(info.lods[i].mesh);
    }
    ReleaseMesh(id);
    meshes_[id] = MeshInfo{};
    freeIds_.push_back(id);
    // The id will be reused: no mesh may keep it as a level.
    for (MeshInfo& m : meshes_) {
        // remove_if keeps the order of the levels that stay, so their thresholds still fall from
        // finest to coarsest, as PickLod needs.
        auto end = std::remove_if(m.lods.begin(), m.lods.begin() + m.lodCount,
                                  [&](const MeshLod& lod) { return lod.mesh == id; });
        m.lodCount = static_cast<uint8_t>(end - m.lods.begin());
    }
    // With its slot cleared, a built-in is built afresh by the next GetMesh of that name instead
    // of coming back as a reused id.
    for (MeshId& b : builtin_)
        if (b == id) b = kNoMesh;
}

// Built-ins are created on first request and cached by their position in names(). A failed
// creation leaves kNoMesh in the cache, so the next request tries again.
MeshId RenderDevice::GetMesh(std::string_view builtinName) {
    const auto names = MeshLibrary::names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != builtinName) continue;
        if (builtin_[i] == kNoMesh) {
            const MeshId id = CreateMesh(*MeshLibrary::Find(builtinName));
            builtin_[i] = id;
            std::array<MeshLod, kMaxLods> lods{};
            size_t count = 0;
            // The levels are ordinary meshes with ids of their own. One that fails to be created
            // enters the list as kNoMesh, and SetMeshLods stops there, keeping the finer ones
            // before it.
            for (const MeshLibrary::Lod& lod : MeshLibrary::Lods(builtinName))
                if (count < kMaxLods) lods[count++] = {CreateMesh(lod.mesh), lod.belowPixels};
            if (id != kNoMesh && count > 0) {
                SetMeshLods(id, {lods.data(), count});
                // Tells DestroyMesh to take the levels down with the mesh. SetMeshLods does not
                // set this itself, so levels that callers give to their own meshes outlive them.
                meshes_[id].ownsLods = true;
            }
        }
        return builtin_[i];
    }
    MeshLibrary::Get(builtinName);  // logs the unknown name
    return kNoMesh;
}

void RenderDevice::SetMeshLods(MeshId mesh, std::span<const MeshLod> lods) {
    if (mesh == kNoMesh || mesh >= meshes_.size() || !meshes_[mesh].alive) {
        Log::Error("RenderDevice: SetMeshLods of a mesh that does not exist (" + std::to_string(mesh) + ")");
        return;
    }
    MeshInfo& info = meshes_[mesh];
    // The list is emptied first, so an empty span removes the levels, and a bad level leaves just
    // the ones accepted before it.
    info.lodCount = 0;
    float last = std::numeric_limits<float>::infinity();
    for (const MeshLod& lod : lods) {
        const bool alive = lod.mesh != kNoMesh && lod.mesh < meshes_.size() && meshes_[lod.mesh].alive;
        // Thresholds must fall strictly: 76, 29, 10 passes, while 76, 76 stops at the second. The
        // negated comparison also turns away NaN, and starting from infinity turns away an
        // infinite threshold.
        if (!alive || lod.mesh == mesh || !(lod.belowPixels > 0.0f) || lod.belowPixels >= last ||
            info.lodCount == kMaxLods) {
            Log::Error("RenderDevice: SetMeshLods needs at most " + std::to_string(kMaxLods) +
                       " other live meshes with falling thresholds; levels from the bad one on are ignored");
            break;
        }
        info.lods[info.lodCount++] = lod;
        last = lod.belowPixels;
    }
}

// --- Frame state ---

bool RenderDevice::CheckFrame(const char* what) {
    if (inFrame_) return true;
    Log::Error(std::string("RenderDevice: ") + what + " outside BeginFrame/EndFrame");
    return false;
}

bool RenderDevice::Check2D(const char* what) {
    // The frame is checked first, so a call made outside a frame logs that one error and not a
    // missing Begin2D as well.
    if (!CheckFrame(what)) return false;
    if (in2D_) return true;
    Log::Error(std::string("RenderDevice: ") + what + " before Begin2D");
    return false;
}

void RenderDevice::BeginFrame(int width, int height, const glm::vec4& clearColor) {
    if (inFrame_) Log::Warning("RenderDevice: BeginFrame while a frame is open; the open frame is dropped");
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: BeginFrame with a size of " + std::to_string(width) + "x" + std::to_string(height));
        // A bad size is logged but the frame still opens, at no less than 1 pixel a side, so the
        // draws and the EndFrame that follow find a frame to work on.
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    // Every frame describes itself: camera, light, fog and sky start from the defaults.
    settings_ = FrameSettings{};
    settings_.width = width;
    settings_.height = height;
    settings_.clearColor = clearColor;
    frustum_ = kIdentityFrustum;
    // A clip w of 1 everywhere lets draws made before SetCamera be culled and given a level as
    // well. One unit is then half the frame's height, 540 pixels at a height of 1080.
    clipW_ = {0.0f, 0.0f, 0.0f, 1.0f};
    pixelsPerUnit_ = 0.5f * static_cast<float>(height);
    inFrame_ = true;
    in2D_ = false;
    culledPending_ = 0;
    fogAfterMeshes_ = false;
    // The lists that draw calls append to are cleared here. opaque_, transparent_, instances_ and
    // verts3D_ are rebuilt in EndFrame and hold the previous frame's contents until then.
    calls_.clear();
    staging_.clear();
    shadowVerts_.clear();
    effectVerts_.clear();
    shadowBatches_.clear();
    effectBatches_.clear();
    verts2D_.clear();
    batches2D_.clear();
    clipStack_.clear();
    clipOn_ = false;
}

// Instances are culled and given their level against the camera in force when they are recorded,
// while the matrices handed to the backend are the last ones set. A second SetCamera in a frame
// therefore does not re-cull what was drawn before it.
void RenderDevice::SetCamera(const glm::mat4& view, const glm::mat4& proj, const glm::vec3& cameraPos) {
    settings_.view = view;
    settings_.proj = proj;
    settings_.viewProj = proj * view;
    settings_.invViewProj = glm::inverse(settings_.viewProj);
    settings_.cameraPos = cameraPos;
    // A right-handed projection keeps counter-clockwise fronts; a left-handed one mirrors them.
    settings_.frontFaceClockwise = glm::determinant(settings_.viewProj) > 0.0f;
    // Frustum planes from the clip matrix's rows, pointing inwards.
    const glm::mat4& m = settings_.viewProj;
    // glm stores columns, so m[c][r] is row r of column c. dot(row[0], p) is clip x and
    // dot(row[3], p) is clip w, which turns -w <= x into dot(row[3] + row[0], p) >= 0 and x <= w
    // into dot(row[3] - row[0], p) >= 0.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    // Left, right, bottom, top, near, far, as in kIdentityFrustum. The near plane is z >= -w, so
    // clip depth is taken to run from -1 to 1.
    frustum_ = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    // Kept unscaled while the planes below are normalised: PickLod divides by the true clip w.
    clipW_ = row[3];
    // Clip y over w spans -1..1 over the frame's height; proj[1][1] is clip y per view unit.
    pixelsPerUnit_ = 0.5f * static_cast<float>(settings_.height) * std::abs(proj[1][1]);
    // With unit normals a plane's value is a distance in world units, which IsCulled can compare
    // with a radius. A zero normal, as the far plane of an infinite projection has, is left as it
    // is to avoid dividing by zero.
    for (glm::vec4& p : frustum_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

void RenderDevice::SetLight(const glm::vec3& direction, const glm::vec3& color, const glm::vec3& ambient) {
    // Normalising a zero vector would give NaN. Lengths under 1e-6 count as zero; colour and
    // ambient are still taken from such a call.
    if (glm::dot(direction, direction) < 1e-12f) {
        Log::Warning("RenderDevice: SetLight with a zero direction; keeping the previous one");
    } else {
        settings_.lightDir = glm::normalize(direction);
    }
    settings_.lightColor = color;
    settings_.ambient = ambient;
}

void RenderDevice::SetFog(const glm::vec3& color, float start, float end) {
    // Calls already recorded chose their fog flag by the old range, so they are marked as out of
    // date for BuildMeshBatches.
    if (!calls_.empty()) fogAfterMeshes_ = true;
    // A range with no width switches fog off, so a start and end of 0 clear it.
    settings_.fog = end > start;
    settings_.fogColor = color;
    settings_.fogStart = start;
    settings_.fogEnd = end;
}

void RenderDevice::SetSky(const glm::vec3& top, const glm::vec3& horizon) {
    settings_.sky = true;
    settings_.skyTop = top;
    settings_.skyHorizon = horizon;
}

void RenderDevice::ClearSky() { settings_.sky = false; }

// --- Meshes in the frame ---

bool RenderDevice::IsCulled(const glm::vec3& c, float r) const {
    // The planes point inwards, so a sphere is out once its centre lies more than r behind one of
    // them: with r = 1, a distance of -1.5 is culled and -0.5 is not. A sphere just outside a
    // corner of the frustum can still pass, which costs a draw but loses nothing.
    for (const glm::vec4& p : frustum_)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
    return false;
}

MeshId RenderDevice::PickLod(MeshId mesh, const MeshInfo& info, const glm::vec3& c, float r) const {
    // For a usual perspective matrix this is the centre's depth in front of the eye. For an
    // orthographic one it is 1, so distance does not change the level.
    const float w = glm::dot(glm::vec3(clipW_), c) + clipW_.w;
    if (!(w > 1e-4f)) return mesh;  // at or behind the eye: the full mesh
    // The sphere's diameter in pixels: with pixelsPerUnit_ at 540, a radius of 0.5 at w = 20 spans
    // 27.
    const float pixels = 2.0f * r * pixelsPerUnit_ / w;
    MeshId picked = mesh;
    // Thresholds fall along the list, so the last one still above the size wins. At 27 pixels with
    // thresholds 76, 29 and 10, the loop passes the first two and stops at the third, picking the
    // second level. A size of 76 or more keeps the full mesh.
    for (uint8_t i = 0; i < info.lodCount && pixels < info.lods[i].belowPixels; ++i) picked = info.lods[i].mesh;
    return picked;
}

// Both DrawMeshInstances overloads end up here. The arguments are checked before staging_ is
// touched, so a refused call leaves no stray instances behind.
void RenderDevice::AddMeshCall(MeshId mesh, const glm::vec4& color, bool lit, std::span<const glm::mat4> transforms,
                               std::span<const glm::vec4> instanceColors) {
    if (!CheckFrame("DrawMeshInstances")) return;
    if (mesh == kNoMesh || mesh >= meshes_.size() || !meshes_[mesh].alive) {
        Log::Error("RenderDevice: DrawMeshInstances with a mesh that does not exist (" + std::to_string(mesh) + ")");
        return;
    }
    if (!instanceColors.empty() && instanceColors.size() != transforms.size()) {
        Log::Error("RenderDevice: DrawMeshInstances needs one instance colour per transform");
        return;
    }
    // NaN is neither less than nor greater than another number, so a colour holding one would
    // break the strict ordering that std::sort relies on in BuildMeshBatches.
    if (glm::any(glm::isnan(color))) {
        Log::Error("RenderDevice: DrawMeshInstances with a colour that is not a number");
        return;
    }
    // An invisible colour leaves before culling, so its instances are not counted as culled
    // either.
    if (color.a <= 0.0f || transforms.empty()) return;
    const MeshInfo& info = meshes_[mesh];
    // Runs of instances drawn with the same level and fog become one call each; the batching merges them
    // again.
    MeshId runMesh = kNoMesh;
    // The starting value does not matter: runMesh is kNoMesh, so the first visible instance opens
    // a run whatever its fog.
    bool runFog = true;
    auto first = static_cast<uint32_t>(staging_.size());
    auto closeRun = [&] {
        // The instances staged since first form the call, and an empty run adds none. The call's
        // last field is its position in calls_, which keeps matching calls in recording order
        // through the sort.
        const auto count = static_cast<uint32_t>(staging_.size()) - first;
        if (count > 0)
            calls_.push_back(
                {runMesh, color, lit, color.a < 1.0f, runFog, first, count, static_cast<uint32_t>(calls_.size())});
        first = static_cast<uint32_t>(staging_.size());
    };
    for (size_t i = 0; i < transforms.size(); ++i) {
        const glm::mat4& m = transforms[i];
        const glm::vec3 c(m * glm::vec4(info.center, 1.0f));
        // The longest axis decides, so the sphere still holds a mesh that is rotated and unevenly
        // scaled: radius 0.5 with scales 1, 4, 1 gives 2.
        const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                      glm::length(glm::vec3(m[2]))});
        const float r = info.radius * scale;
        if (IsCulled(c, r)) {
            ++culledPending_;
            continue;
        }
        const MeshId drawn = info.lodCount ? PickLod(mesh, info, c, r) : mesh;
        // Fog grows with the distance from the eye: none of it reaches a sphere wholly inside its start.
        const bool fog = settings_.fog && glm::length(c - settings_.cameraPos) + r >= settings_.fogStart;
        // With the same fog throughout, instances picked as full, full, coarse, full become three
        // calls of 2, 1 and 1 instances.
        if (drawn != runMesh || fog != runFog) {
            closeRun();
            runMesh = drawn;
            runFog = fog;
        }
        // White stands in when no instance colours were given. The index is that of the transform,
        // culled ones included, so colours stay paired with their instances.
        staging_.push_back({m, instanceColors.empty() ? glm::vec4(1.0f) : instanceColors[i]});
    }
    closeRun();
}

void RenderDevice::DrawMeshInstances(MeshId mesh, const glm::vec4& color, bool lit,
                                     std::span<const glm::mat4> transforms) {
    AddMeshCall(mesh, color, lit, transforms, {});
}

void RenderDevice::DrawMeshInstances(MeshId mesh, const glm::vec4& color, bool lit,
                                     std::span<const glm::mat4> transforms, std::span<const glm::vec4> instanceColors) {
    // An empty instanceColors passes the size check and acts like the overload without it.
    AddMeshCall(mesh, color, lit, transforms, instanceColors);
}

// Sorts the calls, merges matching neighbours, orders the opaque batches by depth, then copies the
// instances so that each batch owns one contiguous range. staging_ is not reordered, since the
// calls hold indices into it.
void RenderDevice::BuildMeshBatches() {
    // After a late SetFog the whole frame takes the final setting. Near instances then lose their
    // fog-free drawing, but none is left with a stale flag.
    if (fogAfterMeshes_)
        for (MeshCall& c : calls_) c.fog = settings_.fog;
    // false sorts before true, so opaque calls come before transparent ones and, within each
    // group, calls without fog before those with it. sequence differs between calls, so no two
    // keys are equal and the unstable std::sort still gives one fixed order.
    auto key = [](const MeshCall& c) {
        return std::tie(c.transparent, c.fog, c.mesh, c.lit, c.color.r, c.color.g, c.color.b, c.color.a, c.sequence);
    };
    std::sort(calls_.begin(), calls_.end(), [&](const MeshCall& a, const MeshCall& b) { return key(a) < key(b); });
    // A batch draws a run of the sorted calls (calls that match are next to each other); the instances are
    // copied once, when the batches are in their drawing order.
    using CallRun = std::pair<uint32_t, uint32_t>;  // calls [first, end)
    FrameList<MeshBatch> opaque;
    FrameList<CallRun> opaqueRuns, transparentRuns;
    // Transparent batches keep the key order and go straight into their final list. Opaque ones
    // wait in a scratch list for the depth sort.
    transparent_.clear();
    for (uint32_t i = 0; i < calls_.size(); ++i) {
        const MeshCall& call = calls_[i];
        if (!meshes_[call.mesh].alive) continue;  // destroyed after it was drawn
        const bool transparent = call.transparent;
        auto& runs = transparent ? transparentRuns : opaqueRuns;
        // A run is pushed together with its batch, so a non-empty runs means the matching list has
        // a back(). Each group is compared with its own last batch.
        MeshBatch* last = runs.empty() ? nullptr : transparent ? &transparent_.back() : &opaque.back();
        if (last && last->mesh == call.mesh && last->lit == call.lit && last->fog == call.fog &&
            SameColor(last->color, call.color)) {
            last->instanceCount += call.count;
            // The end can simply move past i because the sort leaves no other call between
            // matching ones. A call skipped for a dead mesh has a different mesh, so it cannot lie
            // inside the run.
            runs.back().second = i + 1;
            continue;
        }
        const MeshBatch batch{call.mesh, call.color, call.lit, call.fog, 0, call.count};
        if (transparent)
            transparent_.push_back(batch);
        else
            opaque.push_back(batch);
        runs.push_back({i, i + 1});
    }
    // Opaque batches nearest first, so that what they hide behind them fails the depth test before shading;
    // those without fog (all near) before those with it, so the program changes once.
    FrameList<std::pair<float, uint32_t>> batchDepth;  // nearest instance's clip w, batch index
    batchDepth.reserve(opaque.size());
    for (const auto& [first, end] : opaqueRuns) {
        // An instance's origin, the fourth column of its model matrix, stands for its depth. Its
        // extent is ignored, which can cost some hidden shading but does not change what the depth
        // test keeps.
        float nearest = std::numeric_limits<float>::infinity();
        for (uint32_t c = first; c < end; ++c)
            for (uint32_t i = calls_[c].first; i < calls_[c].first + calls_[c].count; ++i)
                nearest = std::min(nearest, glm::dot(clipW_, staging_[i].model[3]));
        batchDepth.push_back({nearest, static_cast<uint32_t>(batchDepth.size())});
    }
    std::sort(batchDepth.begin(), batchDepth.end(), [&](const auto& a, const auto& b) {
        // The batch index breaks ties, so batches at equal depth have a fixed order.
        return std::tie(opaque[a.second].fog, a.first, a.second) < std::tie(opaque[b.second].fog, b.first, b.second);
    });
    // Each batch's instances follow in that order, so batches stay contiguous.
    instances_.clear();
    // Fills in firstInstance, which was 0 until now, and appends the run's instances. If
    // instances_ holds 10 and the run has calls of 2 and 3, the batch starts at 10 and covers 10
    // to 14.
    auto place = [&](MeshBatch& batch, CallRun run) {
        batch.firstInstance = static_cast<uint32_t>(instances_.size());
        for (uint32_t c = run.first; c < run.second; ++c) {
            const auto from = staging_.begin() + calls_[c].first;
            instances_.insert(instances_.end(), from, from + calls_[c].count);
        }
    };
    opaque_.clear();
    for (const auto& [depth, index] : batchDepth) {
        opaque_.push_back(opaque[index]);
        place(opaque_.back(), opaqueRuns[index]);
    }
    // Batch i and run i were pushed together, so the indices match. These instances follow those
    // of the opaque batches.
    for (size_t i = 0; i < transparent_.size(); ++i) place(transparent_[i], transparentRuns[i]);
}

// --- 3D quads ---

void RenderDevice::AddQuad3D(std::vector<QuadVertex3D>& verts, std::vector<QuadBatch3D>& batches,
                             const QuadVertex3D* quad, BlendMode blend, const Font* font, bool solid) {
    // Counts quads, not vertices: with 12 vertices stored, the next quad is number 3. It is
    // relative to this list, and EndFrame shifts the effects' numbers when it joins the lists.
    const auto index = static_cast<uint32_t>(verts.size() / 4);
    QuadBatch3D* last = batches.empty() ? nullptr : &batches.back();
    // Glyphs open a batch of their own rather than join sprites (trails, particles), which then keep the
    // cheaper shading; sprites after glyphs (labels' icons) join them. Plain-colour quads (trails) and
    // sampled ones do not share a batch either way: a trail behind a particle would otherwise pay for the
    // atlas over its whole length.
    const uint8_t feature = font ? uint8_t{kQuadText} : solid ? uint8_t{0} : uint8_t{kQuadAtlas};
    const bool sameShading = last && (feature == 0) == (last->features == 0);
    // A quad without a font passes the font test whatever the batch holds, while a glyph needs its
    // own font there. Joining leaves the batch's font set, so glyph, icon, glyph in one font and
    // blend mode stay one batch.
    if (last && sameShading && last->blend == blend && (!font || last->font == font)) {
        ++last->quadCount;
        last->features |= feature;
    } else {
        batches.push_back({index, 1, blend, font, feature});
    }
    verts.insert(verts.end(), quad, quad + 4);
}

void RenderDevice::DrawShadowBlob(const glm::vec3& groundPos, float radius, float opacity) {
    if (!CheckFrame("DrawShadowBlob") || radius <= 0.0f || opacity <= 0.0f) return;
    const Rect uv = SpriteAtlas::Get().CellUV(SpriteShape::SoftCircle);
    const uint32_t color = PackColor({0.0f, 0.0f, 0.0f, std::min(opacity, 1.0f)});
    // The blob lies flat, 0.01 units above the given point, because at the same depth as the
    // ground the two would flicker against each other.
    const float x = groundPos.x, y = groundPos.y + 0.01f, z = groundPos.z, r = radius;
    const float mode = static_cast<float>(QuadMode::Atlas);
    const QuadVertex3D q[4] = {{{x - r, y, z - r}, {uv.x, uv.y}, color, mode, 0.0f},
                               {{x + r, y, z - r}, {uv.x + uv.width, uv.y}, color, mode, 0.0f},
                               {{x + r, y, z + r}, {uv.x + uv.width, uv.y + uv.height}, color, mode, 0.0f},
                               {{x - r, y, z + r}, {uv.x, uv.y + uv.height}, color, mode, 0.0f}};
    AddQuad3D(shadowVerts_, shadowBatches_, q, BlendMode::Alpha, nullptr);
}

void RenderDevice::DrawQuads3D(std::span<const Quad3D> quads, SpriteShape shape, BlendMode blend) {
    if (!CheckFrame("DrawQuads3D") || shape == SpriteShape::None) return;
    const Rect uv = SpriteAtlas::Get().CellUV(shape);
    const bool solid = shape == SpriteShape::Rect;  // its cell is white to the edges: no sampling needed
    const glm::vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    const float mode = static_cast<float>(QuadMode::Atlas);
    for (const Quad3D& quad : quads) {
        // Zero alpha counts as invisible only under Alpha blending; quads in other blend modes are
        // kept.
        if (quad.color.a <= 0.0f && blend == BlendMode::Alpha) continue;
        const uint32_t color = PackColor(quad.color);
        QuadVertex3D q[4];
        for (int k = 0; k < 4; ++k) q[k] = {quad.corners[k], t[k], color, mode, 0.0f};
        AddQuad3D(effectVerts_, effectBatches_, q, blend, nullptr, solid);
    }
}

// Draws one quad between each pair of neighbouring points that SimplifyStrip keeps. Neighbouring
// quads use the same left and right positions where they meet, so the strip has no gaps.
void RenderDevice::DrawStrip3D(std::span<const StripPoint3D> points, SpriteShape shape, BlendMode blend) {
    if (!CheckFrame("DrawStrip3D") || shape == SpriteShape::None || points.size() < 2) return;
    const Rect uv = SpriteAtlas::Get().CellUV(shape);
    const bool solid = shape == SpriteShape::Rect;
    const float mode = static_cast<float>(QuadMode::Atlas);
    // Maps v from 0..1 to the height of the shape's cell. Without the clamp a v of 1.2 would read
    // beyond the cell into the rest of the atlas.
    auto v = [&](float t) { return uv.y + uv.height * std::clamp(t, 0.0f, 1.0f); };
    FrameList<uint8_t> keep(points.size());
    SimplifyStrip(points, keep);
    // i and next step over the kept points. The last point is kept, so the inner search stops
    // inside the array: flags 1, 0, 0, 1 give a single quad from point 0 to point 3.
    for (size_t i = 0, next = 1; next < points.size(); i = next++) {
        while (!keep[next]) ++next;
        const StripPoint3D& a = points[i];
        const StripPoint3D& b = points[next];
        const uint32_t ca = PackColor(a.color), cb = PackColor(b.color);
        const QuadVertex3D q[4] = {{a.left, {uv.x, v(a.v)}, ca, mode, 0.0f},
                                   {a.right, {uv.x + uv.width, v(a.v)}, ca, mode, 0.0f},
                                   {b.right, {uv.x + uv.width, v(b.v)}, cb, mode, 0.0f},
                                   {b.left, {uv.x, v(b.v)}, cb, mode, 0.0f}};
        AddQuad3D(effectVerts_, effectBatches_, q, blend, nullptr, solid);
    }
}

// Splits the strip at the point furthest from the straight, evenly spaced run between the ends of each
// span until every left-out point lies within tolerance of that run: its edges' positions, colour and v are
// what the merged quad interpolates there, so the picture stays the same.
void RenderDevice::SimplifyStrip(std::span<const StripPoint3D> points, std::span<uint8_t> keep) {
    constexpr float kPositionTolerance = 0.004f;   // world units: under a pixel at the nearest trails
    constexpr float kColorTolerance = 1.0f / 255;  // one step of an 8-bit channel
    constexpr float kVTolerance = 1.0f / 512;
    const auto n = static_cast<uint32_t>(points.size());
    std::fill(keep.begin(), keep.end(), uint8_t{0});
    // Both ends stay, so the strip keeps its full length. n is at least 2 here, as DrawStrip3D
    // returns early for fewer points.
    keep[0] = keep[n - 1] = 1;
    // The order in which spans are taken does not matter, since each one looks only at the points
    // between its own ends.
    FrameList<std::pair<uint32_t, uint32_t>> spans{{0, n - 1}};  // still to split
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const StripPoint3D& pa = points[a];
        const StripPoint3D& pb = points[b];
        // Errors are counted in tolerances, so 1 is the limit and split moves only for a point
        // beyond it. 0 can mean that no split is needed, because index 0 is an end of the strip
        // and not an inner point.
        float worst = 1.0f;
        uint32_t split = 0;
        for (uint32_t i = a + 1; i < b; ++i) {
            // The share is by index, not by distance: between points 2 and 6, point 3 is tested at
            // t = 0.25. A point on the straight line but unevenly spaced therefore still counts as
            // an error.
            const float t = static_cast<float>(i - a) / static_cast<float>(b - a);
            const StripPoint3D& p = points[i];
            const float left = glm::length(glm::mix(pa.left, pb.left, t) - p.left);
            const float right = glm::length(glm::mix(pa.right, pb.right, t) - p.right);
            const glm::vec4 dc = glm::abs(glm::mix(pa.color, pb.color, t) - p.color);
            const float color = std::max({dc.r, dc.g, dc.b, dc.a});
            const float dv = std::abs(pa.v + (pb.v - pa.v) * t - p.v);
            // Dividing by the tolerances makes unlike errors comparable. A position off by 0.002
            // scores 0.5 and a colour off by 2/255 scores 2, so the colour decides and the point
            // is kept.
            const float error = std::max({std::max(left, right) / kPositionTolerance, color / kColorTolerance,
                                          dv / kVTolerance});
            if (error > worst) {
                worst = error;
                split = i;
            }
        }
        if (split == 0) continue;
        keep[split] = 1;
        // The halves meet at the kept point and are shorter than the span they came from. A span
        // without inner points finds no split, so the loop ends.
        spans.push_back({a, split});
        spans.push_back({split, b});
    }
}

// Emits the glyphs of the latest layout_.Build on the plane z = 0 of world. A null tint keeps each
// glyph's own colour. Otherwise the tint gives the rgb and its alpha is multiplied by the glyph's,
// so 0.5 on a glyph of alpha 0.5 gives 0.25 and shadows fade with their text.
void RenderDevice::AddGlyphs3D(const Font& font, const glm::mat4& world, glm::vec2 offset, const glm::vec4* tint,
                               float dilate, bool withSprites) {
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    for (const LaidGlyph& g : layout_.glyphs()) {
        const bool sprite = g.sprite != SpriteShape::None;
        if (sprite && !withSprites) continue;
        const glm::vec4 c = tint ? glm::vec4(glm::vec3(*tint), tint->a * g.color.a) : g.color;
        if (c.a <= 0.0f) continue;
        const Rect uv = sprite ? atlas.CellUV(g.sprite) : g.uv;
        const float mode = static_cast<float>(sprite ? QuadMode::Atlas : QuadMode::Text);
        const uint32_t color = PackColor(c);
        const Rect r{g.quad.x + offset.x, g.quad.y + offset.y, g.quad.width, g.quad.height};
        auto at = [&](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)); };
        const QuadVertex3D q[4] = {
            {at(r.x, r.y), {uv.x, uv.y}, color, mode, dilate},
            {at(r.x + r.width, r.y), {uv.x + uv.width, uv.y}, color, mode, dilate},
            {at(r.x + r.width, r.y + r.height), {uv.x + uv.width, uv.y + uv.height}, color, mode, dilate},
            {at(r.x, r.y + r.height), {uv.x, uv.y + uv.height}, color, mode, dilate}};
        // Passing no font for a sprite is what lets it join the batch of the glyphs around it.
        AddQuad3D(effectVerts_, effectBatches_, q, BlendMode::Alpha, sprite ? nullptr : &font);
    }
}

void RenderDevice::DrawText3D(const Font& font, const glm::mat4& world, std::span<const TextRun> runs,
                              const TextStyle& style) {
    if (!CheckFrame("DrawText3D") || runs.empty() || style.size <= 0.0f) return;
    // One layout serves the three passes below. The next text call overwrites it, so they have to
    // finish before this function returns.
    layout_.Build(font, runs, style, Rect{});
    const float dilate = OutlineDilate(style.outlineWidth, style.size);
    // The passes go from back to front: shadow, outline, text. The shadow takes the outline's
    // dilate so that it matches the outlined letters rather than the bare ones.
    if (style.shadowOffset != glm::vec2(0.0f) && style.shadowColor.a > 0.0f)
        AddGlyphs3D(font, world, style.shadowOffset, &style.shadowColor, dilate, true);
    if (dilate > 0.0f && style.outlineColor.a > 0.0f)
        AddGlyphs3D(font, world, {0.0f, 0.0f}, &style.outlineColor, dilate, false);
    AddGlyphs3D(font, world, {0.0f, 0.0f}, nullptr, 0.0f, true);
}

// --- 2D ---

void RenderDevice::Begin2D(float canvasWidth, float canvasHeight) {
    if (!CheckFrame("Begin2D")) return;
    // The negated comparisons also catch NaN. UpdateScissor and the clip scale divide by the
    // canvas size, so it must be above zero.
    if (!(canvasWidth > 0.0f) || !(canvasHeight > 0.0f)) {
        Log::Error("RenderDevice: Begin2D with an empty canvas; using the frame's size");
        canvasWidth = static_cast<float>(settings_.width);
        canvasHeight = static_cast<float>(settings_.height);
    }
    if (!clipStack_.empty()) Log::Warning("RenderDevice: Begin2D with clips still pushed; they are dropped");
    clipStack_.clear();
    clipOn_ = false;
    // Begin2D may be called again within a frame. Quads recorded earlier keep their old canvas
    // size in their batch, and a different size makes AddQuad2D open a new one.
    canvas_ = {canvasWidth, canvasHeight};
    in2D_ = true;
}

void RenderDevice::UpdateScissor() {
    clipOn_ = !clipStack_.empty();
    if (!clipOn_) return;
    const Rect& r = clipStack_.back();
    // Canvas units to frame pixels: a canvas 1280 wide on a frame 1920 wide gives 1.5, so a clip
    // from 100 to 300 covers pixels 150 to 450.
    const float sx = static_cast<float>(settings_.width) / canvas_.x;
    const float sy = static_cast<float>(settings_.height) / canvas_.y;
    auto px = [](float v, int hi) { return std::clamp(static_cast<int>(std::lround(v)), 0, hi); };
    // Each edge is rounded by itself and the width taken from the difference, so two clips that
    // share an edge meet on the same pixel. Clamping trims what lies outside the frame.
    const int x0 = px(r.x * sx, settings_.width), x1 = px((r.x + r.width) * sx, settings_.width);
    const int y0 = px(r.y * sy, settings_.height), y1 = px((r.y + r.height) * sy, settings_.height);
    scissor_[0] = x0;
    scissor_[1] = y0;
    scissor_[2] = std::max(0, x1 - x0);
    scissor_[3] = std::max(0, y1 - y0);
}

// Each entry is stored already cut to the one below it, so the top of the stack is the whole clip
// in force and PopClip only has to drop one entry.
void RenderDevice::PushClip(const Rect& rect) {
    if (!Check2D("PushClip")) return;
    Rect r = rect;
    if (!clipStack_.empty()) {
        const Rect& top = clipStack_.back();
        const float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
        const float x1 = std::min(r.x + r.width, top.x + top.width), y1 = std::min(r.y + r.height, top.y + top.height);
        // Clips that do not meet get a size of 0 instead of a negative one: 0..10 inside 20..30
        // gives x0 = 20, x1 = 10 and width 0. The entry is pushed all the same, so pushes and pops
        // stay paired.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clipStack_.push_back(r);
    UpdateScissor();
}

void RenderDevice::PopClip() {
    if (!Check2D("PopClip")) return;
    if (clipStack_.empty()) {
        Log::Error("RenderDevice: PopClip without a matching PushClip");
        return;
    }
    clipStack_.pop_back();
    UpdateScissor();
}

// Sprites and glyphs both pass through here, and the call order is the drawing order. The mode and
// fill are read from the first vertex, so the four must agree on them.
void RenderDevice::AddQuad2D(const QuadVertex2D* quad, const Font* font) {
    // Quads wholly outside the canvas or the clip cost nothing.
    glm::vec2 lo = quad[0].pos, hi = quad[0].pos;
    // The corners may be rotated, so the box is taken over all four. It can overlap the bounds
    // where the quad itself does not, and such a quad is simply kept.
    for (int k = 1; k < 4; ++k) {
        lo = glm::min(lo, quad[k].pos);
        hi = glm::max(hi, quad[k].pos);
    }
    Rect bounds{0.0f, 0.0f, canvas_.x, canvas_.y};
    if (clipOn_) bounds = clipStack_.back();
    if (hi.x <= bounds.x || hi.y <= bounds.y || lo.x >= bounds.x + bounds.width || lo.y >= bounds.y + bounds.height)
        return;
    QuadBatch2D* last = batches2D_.empty() ? nullptr : &batches2D_.back();
    // The pixel rectangles are compared only while clipping is on, because scissor_ keeps its old
    // values after the last clip is popped.
    const bool sameClip = last && last->clip == clipOn_ &&
                          (!clipOn_ || std::equal(scissor_, scissor_ + 4, last->scissor));
    uint8_t feature = QuadFeatureOf(static_cast<QuadMode>(static_cast<int>(quad[0].shape.x)));
    if (quad[0].fill.x > 0.5f) feature |= kQuadRadialFill;
    // Sprites and glyphs mix freely here, and a batch without a font takes that of the first glyph
    // to join. An icon, a label and another icon make one batch; a glyph in a second font starts a
    // new one.
    if (last && sameClip && last->canvasSize == canvas_ && (!font || !last->font || last->font == font)) {
        ++last->quadCount;
        if (font) last->font = font;
        last->features |= feature;
    } else {
        QuadBatch2D b;
        b.firstQuad = static_cast<uint32_t>(verts2D_.size() / 4);
        b.quadCount = 1;
        b.font = font;
        b.canvasSize = canvas_;
        b.clip = clipOn_;
        std::copy(scissor_, scissor_ + 4, b.scissor);
        b.features = feature;
        batches2D_.push_back(b);
    }
    verts2D_.insert(verts2D_.end(), quad, quad + 4);
}

void RenderDevice::DrawSprite(const Rect& rect, SpriteShape shape, const glm::vec4& color) {
    SpriteDraw d;
    d.rect = rect;
    d.shape = shape;
    d.color = color;
    DrawSprite(d);
}

// Builds a single quad whose vertices carry the shape's mode, radius, border and fill. Nothing is
// recorded for an empty size, a colour without alpha, or NaN in either, which the negated
// comparisons catch.
void RenderDevice::DrawSprite(const SpriteDraw& d) {
    if (!Check2D("DrawSprite")) return;
    const float w = d.rect.width, h = d.rect.height;
    if (d.shape == SpriteShape::None || !(d.color.a > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) return;
    const float hw = w * 0.5f, hh = h * 0.5f, shortSide = std::min(w, h);

    // Rect, RoundedRect, Circle and Ring are described by a mode and sizes in canvas units. Other
    // shapes stay in Atlas mode and get the uv of their cell further down.
    QuadMode mode = QuadMode::Atlas;
    float radius = 0.0f, border = std::max(d.border, 0.0f);
    switch (d.shape) {
        case SpriteShape::Rect: mode = QuadMode::RoundBox; break;
        case SpriteShape::RoundedRect:
            mode = QuadMode::RoundBox;
            // A negative cornerRadius asks for a fifth of the short side, and half of that side is
            // the limit. On a 100 x 40 box, -1 gives 8 and 50 gives 20.
            radius = std::clamp(d.cornerRadius < 0.0f ? shortSide * 0.2f : d.cornerRadius, 0.0f, shortSide * 0.5f);
            break;
        case SpriteShape::Circle: mode = QuadMode::Ellipse; break;
        case SpriteShape::Ring:
            mode = QuadMode::Ellipse;
            // With no border a ring would be recorded exactly like Circle, so it gets 14% of the
            // short side: 7 for a side of 50.
            if (border <= 0.0f) border = shortSide * 0.14f;
            break;
        default: break;
    }

    // Horizontal and vertical fills cut the quad itself; radial fills are cut per pixel.
    float lx0 = -hw, lx1 = hw, ly0 = -hh, ly1 = hh;
    glm::vec4 fill(0.0f);
    if (d.fill.method != FillMethod::None) {
        const float amount = std::clamp(d.fill.amount, 0.0f, 1.0f);
        if (!(amount > 0.0f)) return;
        switch (d.fill.method) {
            case FillMethod::Horizontal:
                // Origin 1 fills from the far edge and other origins from the near one. With w =
                // 100 and amount 0.3 the quad spans 20..50 for origin 1 and -50..-20 otherwise.
                if (d.fill.origin == 1) lx0 = hw - w * amount; else lx1 = -hw + w * amount;
                break;
            case FillMethod::Vertical:
                if (d.fill.origin == 1) ly0 = hh - h * amount; else ly1 = -hh + h * amount;
                break;
            case FillMethod::Radial360:
                // A full circle needs no cut. fill then stays zero, and AddQuad2D does not mark
                // the batch with kQuadRadialFill.
                if (amount < 1.0f)
                    fill = {1.0f, amount, static_cast<float>(std::clamp(d.fill.origin, 0, 3)), d.fill.clockwise ? 1.0f : 0.0f};
                break;
            case FillMethod::None: break;
        }
    }

    Rect uv{0.0f, 0.0f, 0.0f, 0.0f};
    if (mode == QuadMode::Atlas) {
        const Rect cell = SpriteAtlas::Get().CellUV(d.shape);
        // d.uv is a part of the shape's cell in fractions of its size, so 0, 0, 1, 1 takes the
        // whole cell.
        uv = {cell.x + cell.width * d.uv.x, cell.y + cell.height * d.uv.y, cell.width * d.uv.width,
              cell.height * d.uv.height};
    }
    const glm::vec2 centre = d.rect.center();
    // The pivot is a fraction of the full rect, not of the filled part, so a rotated bar does not
    // move as its amount changes.
    const glm::vec2 pivot(d.rect.x + d.pivot.x * w, d.rect.y + d.pivot.y * h);
    const float cs = std::cos(d.rotation), sn = std::sin(d.rotation);
    const bool rotated = d.rotation != 0.0f;
    const uint32_t color = PackColor(d.color);
    const glm::vec4 shape(static_cast<float>(mode), radius, border, 0.0f);
    const glm::vec2 corners[4] = {{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}};
    QuadVertex2D q[4];
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 l = corners[k];
        glm::vec2 p = centre + l;
        if (rotated) {
            const glm::vec2 o = p - pivot;
            // Turns x towards y: an offset of (1, 0) becomes (0, 1) at a quarter turn. Unrotated
            // sprites skip this.
            p = pivot + glm::vec2(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
        }
        // Measured over the full rect, so a fill uncovers the picture instead of squeezing it: a
        // right edge at -20 with w = 100 gives t.x = 0.3.
        const glm::vec2 t((l.x + hw) / w, (l.y + hh) / h);
        // The local position is left unrotated and goes with the half sizes of the full rect, so a
        // cut or turned quad still describes the whole shape.
        q[k] = {p, {uv.x + uv.width * t.x, uv.y + uv.height * t.y}, {l.x, l.y, hw, hh}, color, shape, fill};
    }
    AddQuad2D(q, nullptr);
}

// The 2D counterpart of AddGlyphs3D, with the same tint rule. dilate travels in the last component
// of shape.
void RenderDevice::AddGlyphs2D(const Font& font, glm::vec2 offset, const glm::vec4* tint, float dilate,
                               bool withSprites) {
    const glm::vec4 shape(static_cast<float>(QuadMode::Text), 0.0f, 0.0f, dilate);
    for (const LaidGlyph& g : layout_.glyphs()) {
        const glm::vec4 c = tint ? glm::vec4(glm::vec3(*tint), tint->a * g.color.a) : g.color;
        if (!(c.a > 0.0f)) continue;
        Rect r = g.quad;
        r.x += offset.x;
        r.y += offset.y;
        if (g.sprite != SpriteShape::None) {
            // DrawSprite does not touch layout_, so calling it inside this loop is fine. Sprites
            // get no dilate and are handled like any other sprite.
            if (withSprites) DrawSprite(r, g.sprite, c);
            continue;
        }
        const uint32_t color = PackColor(c);
        const Rect& uv = g.uv;
        const QuadVertex2D q[4] = {
            {{r.x, r.y}, {uv.x, uv.y}, glm::vec4(0.0f), color, shape, glm::vec4(0.0f)},
            {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, glm::vec4(0.0f), color, shape, glm::vec4(0.0f)},
            {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, glm::vec4(0.0f), color, shape,
             glm::vec4(0.0f)},
            {{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, glm::vec4(0.0f), color, shape, glm::vec4(0.0f)}};
        AddQuad2D(q, &font);
    }
}

void RenderDevice::DrawText(const Font& font, const Rect& box, std::span<const TextRun> runs, const TextStyle& style) {
    if (!Check2D("DrawText") || runs.empty() || !(style.size > 0.0f)) return;
    layout_.Build(font, runs, style, box);
    const float dilate = OutlineDilate(style.outlineWidth, style.size);
    if (style.shadowOffset != glm::vec2(0.0f) && style.shadowColor.a > 0.0f)
        AddGlyphs2D(font, style.shadowOffset, &style.shadowColor, dilate, true);
    // The outlines of the whole text go down before its faces, so one letter's outline cannot
    // cover its neighbour. Sprites are left out of this pass and so have a shadow but no outline.
    if (dilate > 0.0f && style.outlineColor.a > 0.0f) AddGlyphs2D(font, {0.0f, 0.0f}, &style.outlineColor, dilate, false);
    AddGlyphs2D(font, {0.0f, 0.0f}, nullptr, 0.0f, true);
}

void RenderDevice::DrawText(const Font& font, const Rect& box, std::string_view text, const glm::vec4& color,
                            const TextStyle& style) {
    const TextRun run{text, color};
    DrawText(font, box, std::span<const TextRun>(&run, 1), style);
}

// --- End of frame ---

void RenderDevice::EndFrame() {
    if (!inFrame_) {
        Log::Error("RenderDevice: EndFrame without BeginFrame");
        return;
    }
    if (!clipStack_.empty()) Log::Warning("RenderDevice: EndFrame with clips still pushed");
    // Comes before the frame and the statistics are filled in, since both read the batch and
    // instance lists made here.
    BuildMeshBatches();
    if (settings_.sky) {
        // Worked out here rather than in SetSky, so the camera may be set after the sky.
        const detail::SkyArea area = detail::SkyAreaAboveHorizon(settings_.invViewProj, settings_.cameraPos);
        settings_.skyCorners = area.corners;
        settings_.skyCornerCount = area.count;
        // Under a sky the clear shows only below the horizon line, where the sky is its horizon colour.
        settings_.clearColor = glm::vec4(settings_.skyHorizon, 1.0f);
    }

    // Shadows and effects share one vertex list: shadows first.
    const auto shadowQuads = static_cast<uint32_t>(shadowVerts_.size() / 4);
    verts3D_.clear();
    verts3D_.insert(verts3D_.end(), shadowVerts_.begin(), shadowVerts_.end());
    verts3D_.insert(verts3D_.end(), effectVerts_.begin(), effectVerts_.end());
    // Effect batches counted from the start of their own list. With 3 shadow quads in front, their
    // quad 0 is quad 3 of the joined list.
    for (QuadBatch3D& b : effectBatches_) b.firstQuad += shadowQuads;

    RenderFrame frame;
    frame.settings = &settings_;
    frame.instances = instances_;
    frame.opaqueBatches = opaque_;
    frame.transparentBatches = transparent_;
    frame.vertices3D = verts3D_;
    frame.shadowBatches = shadowBatches_;
    frame.effectBatches = effectBatches_;
    frame.vertices2D = verts2D_;
    frame.batches2D = batches2D_;

    RenderStats s;
    s.meshBatches = static_cast<int>(opaque_.size() + transparent_.size());
    s.meshInstances = static_cast<int>(instances_.size());
    s.culledInstances = culledPending_;
    s.quads3D = static_cast<int>(verts3D_.size() / 4);
    s.quads2D = static_cast<int>(verts2D_.size() / 4);
    s.batches3D = static_cast<int>(shadowBatches_.size() + effectBatches_.size());
    s.batches2D = static_cast<int>(batches2D_.size());
    // Fewer than three corners make no polygon, so such a sky adds neither a draw call nor
    // triangles.
    const bool skyDrawn = settings_.sky && settings_.skyCornerCount >= 3;
    s.drawCalls = s.meshBatches + (skyDrawn ? 1 : 0) + s.batches3D + s.batches2D;
    // b.mesh is the level picked for drawing, so the count is of the triangles submitted, not
    // those of the full meshes.
    for (const auto* list : {&opaque_, &transparent_})
        for (const MeshBatch& b : *list) s.triangles += static_cast<int>(b.instanceCount * meshes_[b.mesh].triangles);
    // Two triangles for a quad, and n - 2 for a sky polygon of n corners: five corners make three.
    s.triangles += 2 * (s.quads3D + s.quads2D) + (skyDrawn ? settings_.skyCornerCount - 2 : 0);
    stats_ = s;
    CheckBudgets();

    Execute(frame);
    inFrame_ = false;
    in2D_ = false;
}

// A list's room only grows (the lists are cleared, never shrunk), so checking once a frame, after every
// list has been filled, catches each one that grew past its budget.
void RenderDevice::CheckBudgets() const {
    CheckBudget(effectVerts_, budget_.effectVertices);
    CheckBudget(verts3D_, budget_.vertices3D);
    CheckBudget(verts2D_, budget_.vertices2D);
    CheckBudget(batches2D_, budget_.batches2D);
    // The two 3D batch lists are each held to the full batches3D budget, matching what the
    // constructor reserved for them.
    CheckBudget(shadowBatches_, budget_.batches3D);
    CheckBudget(effectBatches_, budget_.batches3D);
    CheckBudget(layout_, budget_.glyphs);
}

}  // namespace engine
