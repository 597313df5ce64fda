/*
 * Runs a small demo of stacked panels. ViewDemoBoot configures a controller under the scene's
 * Canvas and owns it until OnDestroy. Each ViewDemoPanel binds its title and two buttons by node
 * name, and its click handlers go through ViewConnector to open the next panel or to close.
 */
#include "view/demo/ViewDemo.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "view/VL_Controller.h"
#include "view/VL_Resource_ViewConfig.h"

ENGINE_DEFINE_TYPE(ViewDemoBoot)
ENGINE_DEFINE_TYPE(ViewDemoPanel)

void RegisterViewDemoTypes() {
    engine::TypeRegistry::Get<ViewDemoBoot>();
    engine::TypeRegistry::Get<ViewDemoPanel>();
}

void ViewDemoBoot::Describe(engine::Fields& f) { f.Field("firstPanel", &ViewDemoBoot::firstPanel); }

void ViewDemoBoot::Start() {
    engine::GameObject* root = engine::GameObject::Find("Canvas");
    if (!root) {
        engine::Log::Error("ViewDemoBoot: the scene has no \"Canvas\" object", this);
        return;
    }
    // The demo panels are found by name below UIPrefabs/; the configuration opens the first one.
    auto config = std::make_shared<VL_Resource_ViewConfig>();
    // Both fields are filled in before the config is handed to the controller. With the default
    // firstPanel, the folder and table name join as "UIPrefabs/" + "DemoPanelA" =
    // "UIPrefabs/DemoPanelA".
    config->ResourceViewPath = "UIPrefabs/";
    config->DefaultView = firstPanel;
    controller_ = VL_Controller::InstantiateViewManager(config, root->transform());
}

void ViewDemoBoot::OnDestroy() { controller_.reset(); }

void ViewDemoPanel::Describe(engine::Fields& f) {
    VL_AbstractModule::Describe(f);
    f.Field("nextPanel", &ViewDemoPanel::nextPanel);
}

void ViewDemoPanel::Bind(VL_BindTable<ViewDemoPanel>& t) {
    VL_BIND_PATH(t, mTitle, "Title");
    VL_BIND_BUTTON(t, OnClickNext, "NextBtn");
    VL_BIND_BUTTON(t, OnClickClose, "CloseBtn");
}

void ViewDemoPanel::OnOpenView(const VL_ViewParams&) {
    // Counted before the title is written, so the first opening shows "#1"; an opening counts even
    // when there is no title to write to.
    ++opens_;
    if (engine::Text* title = mTitle.Get()) title->SetText(gameObject()->name() + " #" + std::to_string(opens_));
}

void ViewDemoPanel::OnClickNext() { ViewConnector->OpenView(nextPanel); }

void ViewDemoPanel::OnClickClose() { ViewConnector->CloseView(); }
