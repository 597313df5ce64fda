/*
 * Collecting first has the complete panel bring in its multiplier bar, then closes this view
 * through its connector; if the complete panel is not found, the view still closes.
 */
#include "game/screens/ViewPrizePanel.h"

#include "engine/core/Describe.h"
#include "game/screens/ViewGameCompletePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"
#include "view/VL_ModuleConnector.h"

ENGINE_DEFINE_TYPE(ViewPrizePanel)

void ViewPrizePanel::Describe(engine::Fields& f) {
    VL_AbstractModule::Describe(f);
    // The template's button finds the handler by this name, so both must change together.
    f.Method("OnClickCollectPrizeBtn", &ViewPrizePanel::OnClickCollectPrizeBtn);
}

void ViewPrizePanel::OnClickCollectPrizeBtn() {
    if (VL_Controller* ui = UIManager::Instance())
        if (auto* complete = ui->GetViewModule<ViewGameCompletePanel>(UIPanel::GameCompletePanel))
            complete->OpenMultiplePartUI();
    if (VL_ModuleConnector* view = ViewConnector.Get()) view->CloseView();
}
