/*
 * Puts one shared material on all mesh renderers of a tile.
 */
#include "game/race/GroundItem.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/MeshRenderer.h"

ENGINE_DEFINE_TYPE(GroundItem)

void GroundItem::Describe(engine::Fields&) {}

void GroundItem::SetColor(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    gameObject()->ForEachComponentInChildren<engine::MeshRenderer>(
        [&](engine::MeshRenderer& r) {
            // Only the first slot is replaced, so further materials of a renderer stay; a renderer
            // without materials gets its first one.
            if (r.materials.empty())
                r.materials.push_back(material);
            else
                r.materials.front() = material;
        },
        true);
}
