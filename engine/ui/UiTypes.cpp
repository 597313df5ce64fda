/*
 * Makes the UI components known to the type registry by asking for each one by its C++ class. The
 * results are dropped, since it is enough that Get has run for the type.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldText.h"

namespace engine {

// Nothing here finds classes by itself, so a new component needs its own line. FillScreen has no
// include bearing its name; its declaration arrives through one of the headers above.
void RegisterUiTypes() {
    TypeRegistry::Get<Canvas>();
    TypeRegistry::Get<CanvasScaler>();
    TypeRegistry::Get<Image>();
    TypeRegistry::Get<Text>();
    TypeRegistry::Get<WorldText>();
    TypeRegistry::Get<RectMask>();
    TypeRegistry::Get<Selectable>();
    TypeRegistry::Get<Button>();
    TypeRegistry::Get<Toggle>();
    TypeRegistry::Get<Slider>();
    TypeRegistry::Get<ScrollRect>();
    TypeRegistry::Get<HorizontalLayoutGroup>();
    TypeRegistry::Get<GridLayoutGroup>();
    TypeRegistry::Get<LayoutElement>();
    TypeRegistry::Get<ContentSizeFitter>();
    TypeRegistry::Get<SafeArea>();
    TypeRegistry::Get<FillScreen>();
    TypeRegistry::Get<EventSystem>();
}

}  // namespace engine
