/*
 * Ties an entry's data keys to its members and finds the view component on the template's root, or
 * nullptr without a root.
 */
#include "view/VL_ViewInfo.h"

#include "engine/core/Describe.h"
#include "view/VL_AbstractView.h"

void VL_ViewInfo::Describe(engine::Fields& f) {
    f.Field("View", &VL_ViewInfo::View);
    f.Field("Table", &VL_ViewInfo::Table);
    f.Field("autoLoad", &VL_ViewInfo::autoLoad);
    f.Field("isOnce", &VL_ViewInfo::isOnce);
}

VL_AbstractView* VL_ViewInfo::GetView() const {
    engine::GameObject* root = View.root();
    return root ? root->GetComponent<VL_AbstractView>() : nullptr;
}
