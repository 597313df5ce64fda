#pragma once
// A small demo of the framework (assets/Scenes/ViewDemo.json): a boot component that makes its own UI
// controller on the "Canvas" root and opens the first panel, and a panel module whose buttons stack the
// next panel over it and close it again. Panels are found by name under UIPrefabs/.
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "view/VL_AbstractModule.h"
#include "view/VL_Controller.h"

namespace engine {
class Text;
}

// Declares the demo's types to the engine (in addition to RegisterViewTypes).
void RegisterViewDemoTypes();

class ViewDemoBoot : public engine::Component {
    ENGINE_COMPONENT(ViewDemoBoot)
public:
    static void Describe(engine::Fields& f);
    void Start() override;
    void OnDestroy() override;

    // The controller Start made; nullptr before it and after the boot object is gone.
    VL_Controller* controller() const { return controller_.get(); }

    std::string firstPanel = "DemoPanelA";

private:
    std::unique_ptr<VL_Controller> controller_;
};

class ViewDemoPanel : public VL_AbstractModule {
    VL_MODULE(ViewDemoPanel)
public:
    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewDemoPanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnClickNext();
    void OnClickClose();

    int Opens() const { return opens_; }

    std::string nextPanel;  // opened over this panel by NextBtn

private:
    engine::Ref<engine::Text> mTitle;
    int opens_ = 0;
};
