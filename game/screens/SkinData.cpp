/*
 * Describes, searches and loads the store's list of skins.
 */
#include "game/screens/SkinData.h"

#include "engine/core/Describe.h"
#include "engine/core/Resources.h"

ENGINE_DEFINE_TYPE(SkinData)

void SkinData::Describe(engine::Fields& f) { f.Field("mSkinDatas", &SkinData::mSkinDatas); }

// Searches by the skin's index field, not its place in the list; the first match wins. The pointer
// leads into mSkinDatas, so it holds only while the asset lives and the list is unchanged.
const SkinAssetData* SkinData::Find(int index) const {
    for (const SkinAssetData& skin : mSkinDatas)
        if (skin.index == index) return &skin;
    return nullptr;
}

std::shared_ptr<const SkinData> SkinData::Load() {
    auto asset = engine::Resources::LoadAssetOfType(kResourcePath, &engine::TypeRegistry::Get<SkinData>());
    // The cast gives null both for a failed load and for an asset of another type.
    return std::dynamic_pointer_cast<const SkinData>(asset);
}
