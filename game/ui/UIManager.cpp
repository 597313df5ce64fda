#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "game/ui/UIConfig.h"
#include "view/VL_Controller.h"

struct UIManager::State {
    std::unique_ptr<VL_Controller> mController;
    bool mIsInit = false;
};

UIManager::State& UIManager::GetState() {
    static State state;
    return state;
}

void UIManager::Init(engine::Transform* rUIRoot, std::function<void()> rOnInitComplete) {
    auto config = std::make_shared<UIConfig>();
    config->OnComplete = std::move(rOnInitComplete);
    std::unique_ptr<VL_Controller> controller = VL_Controller::InstantiateViewManager(config, rUIRoot);
    State& s = GetState();
    s.mController = std::move(controller);
    if (s.mController) s.mIsInit = true;
}

VL_Controller* UIManager::Instance() {
    State& s = GetState();
    if (s.mIsInit) return s.mController.get();
    engine::Log::Info("UIManager Not Init");
    return nullptr;
}

void UIManager::Shutdown() {
    State& s = GetState();
    s.mController.reset();
    s.mIsInit = false;
}
