/*
 * Writes a level number into a marker and switches its image, handling the two references
 * separately so that a missing one is logged while the other is still updated.
 */
#include "game/screens/LevelItem.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_DEFINE_TYPE(LevelItem)

void LevelItem::Describe(engine::Fields& f) {
    f.Field("activeImage", &LevelItem::activeImage);
    f.Field("levelText", &LevelItem::levelText);
}

void LevelItem::LevelItemSetActive(int rLevel, bool rIsActive) {
    if (engine::Text* text = levelText.Get())
        text->SetText(std::to_string(rLevel));
    else
        engine::Log::Warning("LevelItem: no levelText to show level " + std::to_string(rLevel), this);
    if (engine::Image* image = activeImage.Get())
        image->gameObject()->SetActive(rIsActive);
    else
        engine::Log::Warning("LevelItem: no activeImage to show whether the level is reached", this);
}
