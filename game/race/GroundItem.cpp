/*
 * Recolours a tile by replacing the first material of each renderer.
 */
#include "game/race/GroundItem.h"

#include <vector>

#include "engine/base/ScratchVector.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/MeshRenderer.h"

ENGINE_DEFINE_TYPE(GroundItem)

void GroundItem::Describe(engine::Fields&) {}

void GroundItem::SetColor(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    // Called on every tile the track lays: the list is borrowed, not made.
    engine::ScratchVector<engine::MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(*renderers, true);
    for (engine::MeshRenderer* r : *renderers) {
        // Only slot 0 changes and further materials stay as they are; a renderer without materials
        // gets its first one. The material is shared between tiles, not copied.
        if (r->materials.empty())
            r->materials.push_back(material);
        else
            r->materials.front() = material;
    }
}
