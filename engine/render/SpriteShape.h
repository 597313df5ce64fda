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
    Coin,         // icon: gold disc with a rim
    Bolt,         // icon: yellow lightning bolt
    Orange,       // icon: orange with a leaf
    Meat,         // icon: drumstick
    Milk,         // icon: white carton with a blue top
    Chips,        // icon: red box of yellow sticks
    Doughnut,     // icon: pink-glazed ring with sprinkles
    // The medium and big tiers of each food: a pair, and three on a plate, bowl, crate or tray.
    Orange2,      // icon: two oranges
    Orange3,      // icon: three oranges in a wicker bowl
    Meat2,        // icon: two drumsticks crossed
    Meat3,        // icon: three drumsticks on a plate
    Milk2,        // icon: two cartons
    Milk3,        // icon: three cartons in a wooden crate
    Chips2,       // icon: two boxes of chips
    Chips3,       // icon: three boxes on a tray
    Doughnut2,    // icon: two doughnuts, one leaning on the other
    Doughnut3,    // icon: three doughnuts on a plate
    Retry,        // icon: a round arrow (start again), white so the draw colour tints it
    Hand,         // icon: a hand pointing up with its index finger (hints: drag, tap)
    Count
};

inline constexpr int kSpriteShapeCount = static_cast<int>(SpriteShape::Count);

// Lower-case name of a shape ("rounded_rect", "coin", ...).
std::string_view SpriteShapeName(SpriteShape shape);
// Case-insensitive; accepts "roundedrect" for "rounded_rect". An unknown name logs a warning and gives None.
SpriteShape SpriteShapeFromName(std::string_view name);
// The same without the log.
bool TryParseSpriteShape(std::string_view name, SpriteShape& out);
// True for the icon shapes that carry their own colours.
bool IsIconShape(SpriteShape shape);

}  // namespace engine
