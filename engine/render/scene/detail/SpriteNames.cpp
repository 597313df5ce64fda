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

}  // namespace

SpriteShape SpriteByName(std::string_view name) {
    static std::unordered_map<std::string, SpriteShape, NameHash, std::equal_to<>> known;
    if (auto it = known.find(name); it != known.end()) return it->second;
    const SpriteShape shape = Resolve(name);
    known.emplace(std::string(name), shape);
    return shape;
}

}  // namespace engine::detail
