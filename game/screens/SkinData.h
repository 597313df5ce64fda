#pragma once
// SkinData: the store's list of skins, a data asset at "Data/SkinData". Its order is the order of the
// store's cells.
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "game/screens/SkinAssetData.h"

class SkinData : public engine::Asset {
    ENGINE_COMPONENT(SkinData)
public:
    static constexpr const char* kResourcePath = "Data/SkinData";

    static void Describe(engine::Fields& f);

    const std::vector<SkinAssetData>& SkinDatas() const { return mSkinDatas; }
    // The skin with this index, or nullptr.
    const SkinAssetData* Find(int index) const;

    // The asset at kResourcePath; nullptr (logged by the loader) when it cannot be read.
    static std::shared_ptr<const SkinData> Load();

    // Every skin needs an index of its own: the save knows a skin only by it, so a second skin with the
    // same index would be charged for and never given.
    void CheckLoaded(engine::LoadContext& ctx) const override;

    std::vector<SkinAssetData> mSkinDatas;
};
