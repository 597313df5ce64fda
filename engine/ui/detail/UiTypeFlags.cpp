/*
 * Finds what a component is to the UI in a table keyed by its type. UiFlagsOf fills a slot when it
 * first meets a type, and AsGraphic and AsRectMask test the flags before a static_cast.
 */
#include "engine/ui/detail/UiTypeFlags.h"

#include <array>

#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"

namespace engine::detail {
namespace {

struct Slot {
    const TypeInfo* type = nullptr;
    uint8_t flags = 0;
};

// Open addressing over the TypeInfo addresses, which live as long as the process.
constexpr size_t kSlots = 1024;
std::array<Slot, kSlots> gSlots{};

// The answer depends only on the object's class, so one instance can speak for its whole type.
uint8_t Compute(const Component& c) {
    uint8_t f = 0;
    if (dynamic_cast<const Graphic*>(&c)) f |= kUiGraphic;
    if (dynamic_cast<const RectMask*>(&c)) f |= kUiRectMask;
    if (dynamic_cast<const IPointerDownHandler*>(&c)) f |= kUiPointerDown;
    if (dynamic_cast<const IPointerUpHandler*>(&c)) f |= kUiPointerUp;
    if (dynamic_cast<const IPointerClickHandler*>(&c)) f |= kUiPointerClick;
    if (dynamic_cast<const IDragHandler*>(&c)) f |= kUiDrag;
    return f;
}

}  // namespace

uint8_t UiFlagsOf(const Component& c) {
    const TypeInfo* type = &c.type();
    // Drops the low four address bits, which alignment leaves mostly alike: 0x5010 becomes 0x501,
    // 1281, and lands in slot 257.
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
        Slot& s = gSlots[i];
        if (s.type == type) return s.flags;
        // Slots are never freed, so an empty one proves the type is not stored further along.
        if (!s.type) {
            s.type = type;
            s.flags = Compute(c);
            return s.flags;
        }
    }
    return Compute(c);  // more types than slots: still right, only slower
}

Graphic* AsGraphic(Component* c) { return (UiFlagsOf(*c) & kUiGraphic) ? static_cast<Graphic*>(c) : nullptr; }

const RectMask* AsRectMask(const Component* c) {
    return (UiFlagsOf(*c) & kUiRectMask) ? static_cast<const RectMask*>(c) : nullptr;
}

}  // namespace engine::detail
