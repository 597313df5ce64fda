#include "engine/render/scene/detail/SpriteNames.h"

#include <string>
#include <unordered_map>

namespace engine::detail {
namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

SpriteShape Resolve(std::string_view name) {
    if (name.empty()) return SpriteShape::Rect;
    SpriteShape shape = SpriteShape::None;
    if (TryParseSpriteShape(name, shape)) return shape;
    if (name == "rounded" || name == "Rounded") return SpriteShape::RoundedRect;
    return SpriteShapeFromName(name);  // warns
}

using NameMap = std::unordered_map<std::string, SpriteShape, NameHash, std::equal_to<>>;

// Every shape's own name (the icons named by then too) from the start, so the first image of a shape shown
// mid-play does not grow the map; names written another way are added the first time they are drawn.
NameMap CanonicalNames() {
    NameMap names;
    names.reserve(kSpriteShapeCount + 8);
    for (int s = 0; s < kSpriteShapeCount; ++s) {
        const auto shape = static_cast<SpriteShape>(s);
        if (!SpriteShapeName(shape).empty())  // a cell no icon took has no name
            names.emplace(std::string(SpriteShapeName(shape)), shape);
    }
    for (const std::string_view name : {std::string_view(), std::string_view("rounded"), std::string_view("Rounded")})
        names.emplace(std::string(name), Resolve(name));
    return names;
}

}  // namespace

SpriteShape SpriteByName(std::string_view name) {
    static NameMap known = CanonicalNames();
    if (auto it = known.find(name); it != known.end()) return it->second;
    const SpriteShape shape = Resolve(name);
    known.emplace(std::string(name), shape);
    return shape;
}

}  // namespace engine::detail
