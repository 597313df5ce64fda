#pragma once
// VL_ViewInfo: the plain entry record that the configurations hand out. In a data file:
//     {"View": "UIPrefabs/Shop", "Table": "Shop", "autoLoad": false, "isOnce": true}
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"
#include "view/VL_IViewInfo.h"

class VL_ViewInfo : public VL_IViewInfo {
public:
    static void Describe(engine::Fields& f);

    std::string GetTable() const override { return Table; }
    bool IsOnce() const override { return isOnce; }
    bool IsCache() const override { return autoLoad; }
    VL_AbstractView* GetView() const override;

    engine::Prefab View;  // the template; its root carries the view component
    std::string Table;    // may be left empty in an asset: the template's name is used then
    bool autoLoad = false;
    bool isOnce = false;
};
