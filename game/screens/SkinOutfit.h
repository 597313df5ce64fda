#pragma once
// SkinOutfit: how a skin dresses the player's character: shirt, trousers and cap colours, and an optional
// hat template worn on the head in place of the cap.
#include <glm/glm.hpp>

#include "engine/core/Prefab.h"

namespace engine {
class Fields;
}

struct SkinOutfit {
    static void Describe(engine::Fields& f);

    glm::vec4 shirt{1.0f};
    glm::vec4 pants{1.0f};
    glm::vec4 cap{1.0f};
    engine::Prefab hat;  // none: the cap is worn
};
