#include "engine/render/SpriteShape.h"

#include <array>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kBuiltIn = static_cast<int>(SpriteShape::FirstNamedIcon);
constexpr std::array<std::string_view, kBuiltIn> kBuiltInNames = {
    "none", "rect", "rounded_rect", "circle", "ring", "soft_circle", "dot", "check", "cross",
    "plus", "arrow", "star", "lock", "gear", "shirt", "coin", "bolt"};

// The names the program gave the cells past the built-in shapes, in the order it added them.
struct NamedIcons {
    std::array<std::string, kSpriteShapeCount - kBuiltIn> names;
    int count = 0;
};

NamedIcons& Named() {
    static NamedIcons icons;
    return icons;
}

// Compares ignoring case and underscores, so "RoundedRect", "rounded_rect" and "roundedrect" all match.
bool LooseEquals(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (true) {
        while (i < a.size() && a[i] == '_') ++i;
        while (j < b.size() && b[j] == '_') ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (lower(a[i]) != lower(b[j])) return false;
        ++i;
        ++j;
    }
}

}  // namespace

std::string_view SpriteShapeName(SpriteShape shape) {
    const int i = static_cast<int>(shape);
    if (i < kBuiltIn) return kBuiltInNames[static_cast<size_t>(i)];
    if (i < kBuiltIn + Named().count) return Named().names[static_cast<size_t>(i - kBuiltIn)];
    return i < kSpriteShapeCount ? std::string_view() : std::string_view("none");
}

bool TryParseSpriteShape(std::string_view name, SpriteShape& out) {
    for (size_t i = 0; i < kBuiltInNames.size(); ++i) {
        if (LooseEquals(name, kBuiltInNames[i])) {
            out = static_cast<SpriteShape>(i);
            return true;
        }
    }
    const NamedIcons& named = Named();
    for (int i = 0; i < named.count; ++i) {
        if (LooseEquals(name, named.names[static_cast<size_t>(i)])) {
            out = static_cast<SpriteShape>(kBuiltIn + i);
            return true;
        }
    }
    return false;
}

SpriteShape SpriteShapeFromName(std::string_view name) {
    SpriteShape shape = SpriteShape::None;
    if (!TryParseSpriteShape(name, shape))
        Log::Warning("SpriteShape: unknown sprite '" + std::string(name) + "', nothing will be drawn");
    return shape;
}

bool IsIconShape(SpriteShape shape) { return shape >= SpriteShape::Coin && shape < SpriteShape::Count; }

SpriteShape AddIconName(std::string_view name) {
    SpriteShape shape = SpriteShape::None;
    if (TryParseSpriteShape(name, shape)) {
        if (IsIconShape(shape)) return shape;
        Log::Error("SpriteShape: '" + std::string(name) + "' is a mask's name, not an icon's");
        return SpriteShape::None;
    }
    NamedIcons& named = Named();
    if (name.empty() || named.count == static_cast<int>(named.names.size())) {
        Log::Error("SpriteShape: no cell for an icon named '" + std::string(name) + "'");
        return SpriteShape::None;
    }
    named.names[static_cast<size_t>(named.count)] = std::string(name);
    return static_cast<SpriteShape>(kBuiltIn + named.count++);
}

}  // namespace engine
