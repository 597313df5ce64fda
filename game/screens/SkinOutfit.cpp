/*
 * Names the three colours and the hat template of an outfit for the engine.
 */
#include "game/screens/SkinOutfit.h"

#include "engine/core/Describe.h"

void SkinOutfit::Describe(engine::Fields& f) {
    f.Field("shirt", &SkinOutfit::shirt);
    f.Field("pants", &SkinOutfit::pants);
    f.Field("cap", &SkinOutfit::cap);
    f.Field("hat", &SkinOutfit::hat);
}
