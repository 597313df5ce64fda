/*
 * Loads the skin list as a typed asset, checks its indices and looks skins up by index.
 */
#include "game/screens/SkinData.h"

#include "engine/core/Describe.h"
#include "engine/core/Resources.h"

ENGINE_DEFINE_TYPE(SkinData)

void SkinData::Describe(engine::Fields& f) { f.Field("mSkinDatas", &SkinData::mSkinDatas); }

// The pointer leads into mSkinDatas, so it holds only while the asset lives and the list is
// unchanged.
const SkinAssetData* SkinData::Find(int index) const {
    for (const SkinAssetData& skin : mSkinDatas)
        if (skin.index == index) return &skin;
    return nullptr;
}

void SkinData::CheckLoaded(engine::LoadContext& ctx) const {
    // Each entry is compared with those before it: indices 3, 5, 3 fail at entry 2, naming entry
    // 0.
    for (size_t i = 0; i < mSkinDatas.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (mSkinDatas[j].index == mSkinDatas[i].index) {
                auto list = ctx.Enter("mSkinDatas");
                auto entry = ctx.Enter(i);
                auto field = ctx.Enter("index");
                ctx.Fail("skin index " + std::to_string(mSkinDatas[i].index) + " is already the index of entry " +
                         std::to_string(j));
            }
}

std::shared_ptr<const SkinData> SkinData::Load() {
    auto asset = engine::Resources::LoadAssetOfType(kResourcePath, &engine::TypeRegistry::Get<SkinData>());
    // Null also when the loaded asset is of another type.
    return std::dynamic_pointer_cast<const SkinData>(asset);
}
