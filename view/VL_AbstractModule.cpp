#include "view/VL_AbstractModule.h"

#include "engine/core/Describe.h"
#include "view/VL_ModuleConnector.h"

void VL_AbstractModule::Describe(engine::Fields& f) {
    f.Field("prioritylevel", &VL_AbstractModule::prioritylevel);
    f.Field("IsActiveUIBinder", &VL_AbstractModule::IsActiveUIBinder);
}

const vl::detail::BindTableData& VL_AbstractModule::GetBindTable() const {
    static const vl::detail::BindTableData empty;
    return empty;
}

void VL_AbstractModule::Awake() {
    // A module lives on a connector's object; make one when the object has none.
    if (!GetComponent<VL_ModuleConnector>()) gameObject()->AddComponent<VL_ModuleConnector>();
}
