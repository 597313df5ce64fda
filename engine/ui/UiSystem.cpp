/*
 * Fits canvases, then screen areas, then layout groups, so later steps work from settled sizes.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SafeArea.h"

namespace engine {

void UiSystem::RebuildLayout() {
    for (Canvas* c : Canvas::activeCanvases()) c->ApplyScreen();
    ScreenAreaFit::ApplyAll();
    LayoutGroup::RebuildAll();
}

}  // namespace engine
