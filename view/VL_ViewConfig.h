#pragma once
// VL_ViewConfig: a view configuration written as a data asset, an explicit list of entries:
//     {"type": "VL_ViewConfig", "ConfigName": "Main", "DefaultViewTable": "Login",
//      "GameViewList": [{"View": "UIPrefabs/Login", "Table": "", "autoLoad": true, "isOnce": false}]}
// An entry with an empty Table takes its template's name. The first entry of a table wins; a later
// duplicate is reported and left out (but still counted in the cache list when it is autoLoad).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "view/VL_IViewConfig.h"
#include "view/VL_ViewInfo.h"

class VL_ViewConfig : public engine::Asset, public VL_IViewConfig {
    ENGINE_COMPONENT(VL_ViewConfig)
public:
    static void Describe(engine::Fields& f);

    void OnInit() override;
    std::string GetDefaultViewTable() override { return DefaultViewTable; }
    bool ContainsKey(const std::string& viewTable) override { return mViewDic.contains(viewTable); }
    std::vector<std::string> GetCacheTables() override;
    VL_IViewInfo* OnAddView(const std::string& viewTable) override;
    void OnRemoveView(const std::string& /*viewTable*/) override {}
    void OnDispose() override {}

    // Builds the entry map from GameViewList, writing template names into entries without a table.
    std::map<std::string, VL_IViewInfo*> GetViewModleDic();

    std::string ConfigName;
    std::string DefaultViewTable;
    std::vector<VL_ViewInfo> GameViewList;

private:
    std::map<std::string, VL_IViewInfo*> mViewDic;  // points into GameViewList
};
