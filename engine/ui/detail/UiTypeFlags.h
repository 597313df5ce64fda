#pragma once
// What a component is to the UI (a graphic, a mask, which pointer handlers), cached per component type so
// the walks over canvases need no dynamic_cast per component. The cache is a fixed table: no allocation.
// Keyed by type(), so it relies on every component class declaring itself with ENGINE_COMPONENT.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Graphic;
class RectMask;
}  // namespace engine

namespace engine::detail {

enum UiTypeFlag : uint8_t {
    kUiGraphic = 1 << 0,
    kUiRectMask = 1 << 1,
    kUiPointerDown = 1 << 2,
    kUiPointerUp = 1 << 3,
    kUiPointerClick = 1 << 4,
    kUiDrag = 1 << 5,
};

uint8_t UiFlagsOf(const Component& c);

Graphic* AsGraphic(Component* c);
const RectMask* AsRectMask(const Component* c);

}  // namespace engine::detail
