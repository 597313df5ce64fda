#pragma once
// SkinAssetData: one skin of the store. `index` is its identity in the save (unlocked flags and the chosen
// skin); `icon` is what its store cell shows; `outfit` is what the character wears with it.
#include <string>

#include <glm/glm.hpp>

#include "game/screens/SkinOutfit.h"

namespace engine {
class Fields;
}

// A sprite as the store draws it: a sprite shape by name, in a colour.
struct SkinIcon {
    static void Describe(engine::Fields& f);

    std::string sprite = "shirt";
    glm::vec4 color{1.0f};
};

struct SkinAssetData {
    static void Describe(engine::Fields& f);

    int index = 0;
    SkinIcon icon;
    SkinOutfit outfit;
};
