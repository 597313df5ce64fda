#pragma once
// The procedural sprites every image, particle and inline text icon is drawn with.
// Rect, RoundedRect, Circle and Ring are exact at any size (drawn from distance functions); the rest
// come from a generated atlas. "Mask" shapes are white and take the draw colour; "icon" shapes carry
// their own colours and are multiplied by the draw colour (white shows them as painted).
#include <cstdint>
#include <string_view>

namespace engine {

enum class SpriteShape : uint8_t {
    None,         // draws nothing
    Rect,         // mask: a plain rectangle
    RoundedRect,  // mask: panels and buttons; corner radius set per draw
    Circle,       // mask
    Ring,         // mask: thickness set per draw
    SoftCircle,   // mask: round with a soft edge fading out (particles, glows, shadows)
    Dot,          // mask: a small disc in the middle of the cell (page dots, bullets)
    Check,        // mask
    Cross,        // mask
    Plus,         // mask
    Arrow,        // mask: points right
    Star,         // mask: five points
    Lock,         // mask: padlock with a keyhole
    Gear,         // mask: settings
    Shirt,        // mask: outfits
    Coin,         // icon: a coin, pictured by the program
    Bolt,         // icon: a bolt, pictured by the program
    // The cells from here to Count carry the icons a program adds by name (SpriteAtlas::RegisterIcon), in
    // the order it adds them.
    FirstNamedIcon,
    Count = 40  // cells in the sprite atlas, built-in and named
};

inline constexpr int kSpriteShapeCount = static_cast<int>(SpriteShape::Count);

// Lower-case name of a shape ("rounded_rect", "coin", ...); a named icon's own name; empty for a cell no
// icon has taken.
std::string_view SpriteShapeName(SpriteShape shape);
// Case-insensitive; accepts "roundedrect" for "rounded_rect". An unknown name logs a warning and gives None.
SpriteShape SpriteShapeFromName(std::string_view name);
// The same without the log.
bool TryParseSpriteShape(std::string_view name, SpriteShape& out);
// True for the icon shapes that carry their own colours.
bool IsIconShape(SpriteShape shape);
// The shape of the icon called `name`: a built-in icon's, one added before, or the next free cell, which
// takes the name. None (with an error) for a mask's name, an empty name, or when no cell is left. Add
// names before anything draws or parses them; names are read without a lock.
SpriteShape AddIconName(std::string_view name);

}  // namespace engine
