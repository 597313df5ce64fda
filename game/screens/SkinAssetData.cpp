/*
 * Describes a skin entry's stored fields, with the icon and outfit nested inside it.
 */
#include "game/screens/SkinAssetData.h"

#include "engine/core/Describe.h"

void SkinIcon::Describe(engine::Fields& f) {
    f.Field("sprite", &SkinIcon::sprite);
    f.Field("color", &SkinIcon::color);
}

void SkinAssetData::Describe(engine::Fields& f) {
    // Starting at 0 leaves -1 to PlayerSkin's "scene's own look".
    f.Field("index", &SkinAssetData::index).Range(0, 100000);
    f.Field("icon", &SkinAssetData::icon);
    f.Field("outfit", &SkinAssetData::outfit);
}
