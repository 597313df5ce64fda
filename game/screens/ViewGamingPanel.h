#pragma once
// ViewGamingPanel: the heads-up display while a level is played. It shows the level and the money, opens
// the food buy panel when a shop asks for it, shows the run display when a run starts, slides in the
// in-run result panel when the run is over, and carries the complete, fail and restart buttons.
#include "engine/base/Ref.h"
#include "game/state/FoodTag.h"
#include "view/VL_AbstractModule.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class BuyPanel;
class CompletePanel;
class GameEvent;
class GameInfo;
class RunInfo;

class ViewGamingPanel : public VL_AbstractModule {
    VL_MODULE(ViewGamingPanel)
public:
    static constexpr float kResultSlideHeight = 500.0f;  // canvas units above its resting place
    static constexpr float kResultSlideSeconds = 1.0f;

    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewGamingPanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override {}
    void OnInitView() override;
    void OnDestroyView() override {}

    // Channel handlers.
    void OnMoneyChange();
    void OnRunComplete();
    void OpenBuyPanel(FoodTag tag);
    void ShowRunInfo();

    // Click handlers.
    void OnClickCompleteBtn();
    void OnClickFailBtn();
    void OnRestartBtn();

    engine::Ref<engine::Text> mLevel;
    engine::Ref<engine::Button> mCompleteBtn;
    engine::Ref<engine::Button> mFailBtn;
    engine::Ref<engine::Button> mRestartBtn;
    engine::Ref<BuyPanel> mBuyPanel;
    engine::Ref<RunInfo> mRunInfo;
    engine::Ref<engine::Text> mCurMoney;
    engine::Ref<CompletePanel> mCompletePanel;
    engine::Ref<GameEvent> mGameEvent;
    engine::Ref<GameInfo> gameInfo;
};
