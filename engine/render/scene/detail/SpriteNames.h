#pragma once
// Sprite names as images, labels, particles and trails give them, resolved to shapes once per name and
// remembered for the run, so drawing looks names up without parsing and warns about a bad one only once.
#include <string_view>

#include "engine/render/SpriteShape.h"

namespace engine::detail {

// "" is a plain rectangle and "rounded" the rounded rectangle; other names as SpriteShapeFromName reads
// them. An unknown name warns the first time and then draws nothing.
SpriteShape SpriteByName(std::string_view name);

}  // namespace engine::detail
