#pragma once
// GroundItem: one tile of the track, one unit long. The track builder colours it as it lays it.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

class GroundItem : public engine::Component {
    ENGINE_COMPONENT(GroundItem)
public:
    static void Describe(engine::Fields& f);

    // Every mesh renderer of the tile and its children (inactive ones too) draws with `material`.
    // A null material leaves the tile as its template made it.
    void SetColor(const std::shared_ptr<engine::Material>& material);
};
