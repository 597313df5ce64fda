/*
 * Keeps the list of live mesh renderers and decides the colour and lighting each one is drawn
 * with. Enabling a renderer adds it to the list and then tells the single listener; disabling or
 * destroying it reverses that. The first material wins over the renderer's own colour and lit
 * flag, and UniqueMaterial replaces a shared material with a private copy before it is changed.
 */
#include "engine/scene3d/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/detail/ActiveList.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshRenderer)

namespace {
// Never destroyed: components may outlive static destruction order.
detail::ActiveList<MeshRenderer>& Live() {
    static auto* list = new detail::ActiveList<MeshRenderer>();
    return *list;
}
MeshRendererListener* gListener = nullptr;
constexpr std::array<std::string_view, 8> kMeshNames = {"cube",  "sphere", "cylinder", "capsule",
                                                        "plane", "torus",  "cone",     "quad"};
}  // namespace

void MeshRenderer::Describe(Fields& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("materials", &MeshRenderer::materials);
    f.Field("color", &MeshRenderer::color);
    f.Field("lit", &MeshRenderer::lit);
    f.Field("castShadow", &MeshRenderer::castShadow);
    f.Field("shadowRadius", &MeshRenderer::shadowRadius);
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return Live().items(); }

bool MeshRenderer::IsKnownMesh(std::string_view name) {
    return std::find(kMeshNames.begin(), kMeshNames.end(), name) != kMeshNames.end();
}

glm::vec4 MeshRenderer::drawColor() const {
    // A null first material counts as none, so the renderer's own colour is used then too.
    const Material* m = material();
    return m ? m->surfaceColor() : color;
}

bool MeshRenderer::drawLit() const {
    const Material* m = material();
    return m ? m->lit : lit;
}

Material* MeshRenderer::UniqueMaterial() {
    if (materials.empty() || !materials.front()) {
        auto own = std::make_shared<Material>();
        // Starts from the values drawn so far, because the new material overrides them from now
        // on.
        own->color = color;
        own->lit = lit;
        if (materials.empty()) materials.push_back(std::move(own));
        else materials.front() = std::move(own);
        return materials.front().get();
    }
    // A material loaded from a file is shared by everything that names it; copies carry no path.
    if (!materials.front()->resourcePath().empty()) {
        auto own = std::make_shared<Material>(*materials.front());
        // Clearing the path marks the copy as this renderer's own; otherwise every call would copy
        // again and earlier returned pointers would go stale.
        own->SetResourcePath({});
        materials.front() = std::move(own);
    }
    return materials.front().get();
}

void MeshRenderer::Awake() {
    std::string lower = mesh;
    // Taking unsigned char matters, since tolower is undefined for negative char values. "Cube"
    // becomes "cube" here; a name assigned after Awake is not normalized.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (IsKnownMesh(lower)) {
        mesh = std::move(lower);
    } else {
        Log::Error("MeshRenderer: unknown mesh \"" + mesh +
                       "\" (cube, sphere, cylinder, capsule, plane, torus, cone or quad); nothing is drawn",
                   this);
    }
    for (size_t i = 0; i < materials.size(); ++i)
        if (!materials[i]) Log::Warning("MeshRenderer: material " + std::to_string(i) + " is empty", this);
}

// The pointer is not owned, so a listener must be unset before it is destroyed.
void MeshRenderer::SetListener(MeshRendererListener* listener) { gListener = listener; }

void MeshRenderer::OnEnable() {
    // The slot is -1 while unlisted, so a repeated enable neither lists the renderer twice nor
    // notifies again.
    if (activeSlot_ >= 0) return;
    Live().Add(this);
    if (gListener) gListener->OnRendererLive(*this);
}

void MeshRenderer::OnDisable() {
    if (activeSlot_ < 0) return;
    // Leaves the list first, so the listener sees Active() already without this renderer.
    Live().Remove(this);
    if (gListener) gListener->OnRendererGone(*this);
}

// If still listed, the renderer leaves and the listener is told while its members are still
// intact; after a normal disable this does nothing.
MeshRenderer::~MeshRenderer() { MeshRenderer::OnDisable(); }

}  // namespace engine
