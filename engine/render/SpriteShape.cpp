/*
 * Maps sprite shapes to names and back through one table indexed by the enum value. Parsing is a
 * linear search with a loose comparison in which the first match wins; SpriteShapeFromName adds a
 * warning and a None result for names not found.
 */
#include "engine/render/SpriteShape.h"

#include <array>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Entries must stay in enum order: "orange", at index 17, belongs to the FirstNamedIcon cell.
// Cells beyond the listed names hold empty strings.
constexpr std::array<std::string_view, kSpriteShapeCount> kNames = {
    "none",  "rect", "rounded_rect", "circle", "ring", "soft_circle", "dot",   "check",  "cross", "plus", "arrow",
    "star",  "lock", "gear",         "shirt",  "coin", "bolt",        "orange", "meat", "milk",  "chips", "doughnut",
    "orange2", "orange3", "meat2", "meat3", "milk2", "milk3", "chips2", "chips3", "doughnut2", "doughnut3", "retry", "hand"};

// Compares ignoring case and underscores, so "RoundedRect", "rounded_rect" and "roundedrect" all match.
bool LooseEquals(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (true) {
        while (i < a.size() && a[i] == '_') ++i;
        while (j < b.size() && b[j] == '_') ++j;
        // Underscores are already skipped on both sides here, so "coin_" equals "coin", while
        // "meat" and "meat2" differ because only one of them has ended.
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (lower(a[i]) != lower(b[j])) return false;
        ++i;
        ++j;
    }
}

}  // namespace

std::string_view SpriteShapeName(SpriteShape shape) {
    const auto i = static_cast<size_t>(shape);
    return i < kNames.size() ? kNames[i] : std::string_view("none");
}

bool TryParseSpriteShape(std::string_view name, SpriteShape& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (LooseEquals(name, kNames[i])) {
            out = static_cast<SpriteShape>(i);
            return true;
        }
    }
    // out keeps its old value, so callers set it to None first.
    return false;
}

SpriteShape SpriteShapeFromName(std::string_view name) {
    SpriteShape shape = SpriteShape::None;
    if (!TryParseSpriteShape(name, shape))
        Log::Warning("SpriteShape: unknown sprite '" + std::string(name) + "', nothing will be drawn");
    return shape;
}

// Relies on every mask being declared before Coin.
bool IsIconShape(SpriteShape shape) { return shape >= SpriteShape::Coin && shape < SpriteShape::Count; }

}  // namespace engine
