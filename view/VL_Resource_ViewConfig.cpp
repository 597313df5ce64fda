#include "view/VL_Resource_ViewConfig.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "view/VL_AbstractView.h"

ENGINE_DEFINE_TYPE(VL_Resource_ViewConfig)

void VL_Resource_ViewConfig::Describe(engine::Fields& f) {
    f.Field("ResourceViewPath", &VL_Resource_ViewConfig::ResourceViewPath);
    f.Field("DefaultView", &VL_Resource_ViewConfig::DefaultView);
    f.Field("persistenceList", &VL_Resource_ViewConfig::persistenceList);
}

bool VL_Resource_ViewConfig::ContainsKey(const std::string& viewTable) {
    if (mViewDic.contains(viewTable)) return true;
    const std::string path = ResourceViewPath + viewTable;
    // A table without a template is simply not ours: look before loading, so a miss is not an error.
    engine::Resources& resources = engine::Engine::Get().assets();
    if (!resources.IsCached(path)) {
        if (!engine::Resources::IsSafePath(path)) return false;
        const auto file = resources.FileFor(path);
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec)) return false;
    }
    VL_ViewInfo info;
    info.View = engine::Resources::Load(path);
    if (!info.View) return false;  // broken file: Resources logged why
    // No view on the root: not a table of ours. The controller reports an opening it cannot serve, and a
    // persistent table is simply not made in advance.
    if (!info.GetView()) return false;
    info.autoLoad = std::find(persistenceList.begin(), persistenceList.end(), viewTable) != persistenceList.end();
    info.isOnce = !info.autoLoad;
    info.Table = viewTable;
    mViewDic.emplace(viewTable, std::move(info));
    return true;
}

VL_IViewInfo* VL_Resource_ViewConfig::OnAddView(const std::string& viewTable) {
    auto it = mViewDic.find(viewTable);
    return it == mViewDic.end() ? nullptr : &it->second;
}

void VL_Resource_ViewConfig::OnDispose() {
    mViewDic.clear();
    if (engine::Engine::TryGet()) engine::Resources::UnloadUnusedAssets();
#if defined(__GLIBC__)
    malloc_trim(0);  // hand freed pages back at once, as a release of assets promises
#endif
}
