#include "game/screens/BackKey.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/feeding/BuyPanel.h"
#include "game/race/CompletePanel.h"
#include "game/screens/PrivacyPanel.h"
#include "game/screens/StoreScrollPage.h"
#include "game/screens/ViewBeginPanel.h"
#include "game/screens/ViewGamingPanel.h"
#include "game/screens/ViewStorePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"
#include "view/VL_ModuleConnector.h"

ENGINE_DEFINE_TYPE(BackKey)

namespace {

// The module of an open panel, or nullptr when the panel is not open (closed once-views linger in the pool
// until the end of their frame).
template <class Module>
Module* OpenPanel(VL_Controller& ui, const char* table) {
    VL_ModuleConnector* view = ui.GetView<VL_ModuleConnector>(table);
    if (!view || !view->isOpen) return nullptr;
    return view->GetViewModule<Module>();
}

bool IsShown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

}  // namespace

void BackKey::Describe(engine::Fields& /*f*/) {}

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) GoBack();
}

bool BackKey::GoBack() {
    VL_Controller* ui = UIManager::Instance();
    if (!ui) return false;
    if (ViewStorePanel* store = OpenPanel<ViewStorePanel>(*ui, UIPanel::StorePanel)) {
        store->OnClickCloseBtn();  // slides out, then the begin panel opens
        return true;
    }
    if (ViewGamingPanel* gaming = OpenPanel<ViewGamingPanel>(*ui, UIPanel::GamingPanel)) {
        if (BuyPanel* buy = gaming->mBuyPanel.Get(); IsShown(buy)) {
            buy->gameObject()->SetActive(false);  // as its close button does
            return true;
        }
        if (CompletePanel* result = gaming->mCompletePanel.Get(); IsShown(result)) {
            result->BackToStart();
            return true;
        }
        return false;  // walking about, counting down or racing: there is nothing to go back to
    }
    if (ViewBeginPanel* begin = OpenPanel<ViewBeginPanel>(*ui, UIPanel::BeginPanel)) {
        if (PrivacyPanel* privacy = begin->mPrivacyPanel.Get(); privacy && privacy->IsOpen()) {
            privacy->Close();  // as its close button does
            return true;
        }
        if (begin->SettingIsOpen()) {
            begin->OnSettingBtnClick();  // folds the drop-down shut
            return true;
        }
        engine::Log::Info("Back at the begin panel: the game ends");
        engine::Application::Quit();
        return true;
    }
    return false;
}
