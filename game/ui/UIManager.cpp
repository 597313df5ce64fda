/*
 * Keeps the current controller and the replaced ones in one static State. Init builds a
 * controller, moves the former one to the replaced list and drops from that list those whose views
 * are all gone. Instance lends out a pointer that State still owns, so callers must not delete it.
 */
#include "game/ui/UIManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "game/ui/UIConfig.h"
#include "view/VL_Controller.h"

struct UIManager::State {
    std::unique_ptr<VL_Controller> mController;
    bool mIsInit = false;
    // Controllers replaced by a later Init. They are neither disposed nor cleared: the views they made
    // keep their controller for as long as any of them is alive.
    std::vector<std::unique_ptr<VL_Controller>> replaced;
};

namespace {

bool HasLiveViews(const VL_Controller& controller) {
    // One live view is enough; entries whose Get returns null do not count.
    for (const auto& view : controller.ViewPool())
        if (view.Get()) return true;
    return false;
}

}  // namespace

UIManager::State& UIManager::GetState() {
    static State state;
    return state;
}

void UIManager::Init(engine::Transform* rUIRoot, std::function<void()> rOnInitComplete) {
    auto config = std::make_shared<UIConfig>();
    config->OnComplete = std::move(rOnInitComplete);
    std::unique_ptr<VL_Controller> controller = VL_Controller::InstantiateViewManager(config, rUIRoot);
    State& s = GetState();
    // Pruning comes before the push, so the controller replaced now stays at least until the next
    // Init, even without live views.
    std::erase_if(s.replaced, [](const std::unique_ptr<VL_Controller>& c) { return !HasLiveViews(*c); });
    if (s.mController) s.replaced.push_back(std::move(s.mController));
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
    s.replaced.clear();
    s.mIsInit = false;
}
