#pragma once
// VL_Resource_ViewConfig: a view configuration written as a data asset that finds each table's template
// below a resource folder, loading it the first time the table is asked for:
//     {"type": "VL_Resource_ViewConfig", "ResourceViewPath": "UI/", "DefaultView": "Home",
//      "persistenceList": ["Home"]}
// The table name is put directly after ResourceViewPath, so a folder is given with its trailing "/".
// Tables in persistenceList are made in advance and hidden when closed; all others are destroyed on close.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "view/VL_IViewConfig.h"
#include "view/VL_ViewInfo.h"

class VL_Resource_ViewConfig : public engine::Asset, public VL_IViewConfig {
    ENGINE_COMPONENT(VL_Resource_ViewConfig)
public:
    static void Describe(engine::Fields& f);

    void OnInit() override { mViewDic.clear(); }
    std::string GetDefaultViewTable() override { return DefaultView; }
    bool ContainsKey(const std::string& viewTable) override;
    std::vector<std::string> GetCacheTables() override { return persistenceList; }
    VL_IViewInfo* OnAddView(const std::string& viewTable) override;
    void OnRemoveView(const std::string& /*viewTable*/) override {}  // the template stays loaded
    // Forgets the loaded templates and releases what nothing else holds.
    void OnDispose() override;

    std::string ResourceViewPath;
    std::string DefaultView;
    std::vector<std::string> persistenceList;

private:
    std::map<std::string, VL_ViewInfo> mViewDic;
};
