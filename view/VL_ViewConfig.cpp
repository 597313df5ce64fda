/*
 * Turns the GameViewList of the asset into a map from table name to entry, then answers lookups
 * from that map. OnInit builds it, and until then ContainsKey and OnAddView find nothing. The map
 * holds pointers into GameViewList, so resizing that list afterwards leaves them dangling until
 * OnInit runs again.
 */
#include "view/VL_ViewConfig.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"

ENGINE_DEFINE_TYPE(VL_ViewConfig)

void VL_ViewConfig::Describe(engine::Fields& f) {
    f.Field("ConfigName", &VL_ViewConfig::ConfigName);
    f.Field("DefaultViewTable", &VL_ViewConfig::DefaultViewTable);
    f.Field("GameViewList", &VL_ViewConfig::GameViewList);
}

void VL_ViewConfig::OnInit() {
    engine::Log::Info("Init ViewConfig : " + ConfigName);
    mViewDic = GetViewModleDic();
}

std::map<std::string, VL_IViewInfo*> VL_ViewConfig::GetViewModleDic() {
    std::map<std::string, VL_IViewInfo*> dic;
    for (size_t i = 0; i < GameViewList.size(); ++i) {
        VL_ViewInfo& entry = GameViewList[i];
        engine::GameObject* root = entry.View.root();
        if (!root) {
            engine::Log::Error("[VelorinView] " + ConfigName + ": view entry " + std::to_string(i) + " (" +
                               (entry.Table.empty() ? std::string("no table") : entry.Table) +
                               ") has no template and is left out");
            continue;
        }
        // Naming comes before the duplicate check, so a blank entry whose template is "Login"
        // collides with an earlier "Login" entry. The name is written into the entry itself, where
        // GetCacheTables reads it.
        if (entry.Table.empty()) entry.Table = root->name();
        if (dic.contains(entry.Table)) {
            engine::Log::Error("[VelorinView] View数据出现重名数据：" + entry.Table);
            continue;
        }
        dic.emplace(entry.Table, &entry);
    }
    return dic;
}

std::vector<std::string> VL_ViewConfig::GetCacheTables() {
    std::vector<std::string> tables;
    for (const VL_ViewInfo& entry : GameViewList)
        if (entry.autoLoad) tables.push_back(entry.Table);
    return tables;
}

VL_IViewInfo* VL_ViewConfig::OnAddView(const std::string& viewTable) {
    // find, unlike operator[], does not insert a null entry that ContainsKey would then report as
    // present.
    auto it = mViewDic.find(viewTable);
    return it == mViewDic.end() ? nullptr : it->second;
}
