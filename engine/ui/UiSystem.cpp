/*
 * Fits canvases before laying out groups, so groups work from current canvas sizes.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void UiSystem::RebuildLayout() {
    for (Canvas* c : Canvas::activeCanvases()) c->ApplyScreen();
    LayoutGroup::RebuildAll();
}

}  // namespace engine
