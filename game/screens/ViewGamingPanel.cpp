/*
 * Runs the panel shown during play by turning game events into changes on screen. OnInitView
 * subscribes to GameEvent and gives GameInfo the place of the money counter; from then on the
 * events open the buy panel, start the run display, bring in the result and refresh the money. The
 * buttons only switch views or load a scene, and leave rewards and level progress to the views
 * they open. Parts missing from the template are skipped, while a missing GameEvent or GameInfo is
 * logged as an error.
 */
#include "game/screens/ViewGamingPanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/GameInfo.h"
#include "game/race/CompletePanel.h"
#include "game/race/RunInfo.h"
#include "game/screens/LevelLabel.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(ViewGamingPanel)

void ViewGamingPanel::Describe(engine::Fields& f) { VL_AbstractModule::Describe(f); }

void ViewGamingPanel::Bind(VL_BindTable<ViewGamingPanel>& t) {
    VL_BIND_PATH(t, mLevel, "Level/Text");
    VL_BIND_PATH(t, mCompleteBtn, "CompleteBtn");
    VL_BIND_PATH(t, mFailBtn, "FailBtn");
    VL_BIND_PATH(t, mRestartBtn, "RestartBtn");
    VL_BIND_PATH(t, mBuyPanel, "BuyPanel");
    VL_BIND_PATH(t, mRunInfo, "RunInfo");
    VL_BIND_PATH(t, mCurMoney, "CurMoney/Num");
    VL_BIND_PATH(t, mCompletePanel, "Complete");
}

void ViewGamingPanel::OnInitView() {
    mGameEvent = GameEvent::Instance();
    gameInfo = GameInfo::Instance();
    if (engine::Button* b = mCompleteBtn.Get()) b->onClick.AddListener(this, &ViewGamingPanel::OnClickCompleteBtn);
    if (engine::Button* b = mFailBtn.Get()) b->onClick.AddListener(this, &ViewGamingPanel::OnClickFailBtn);
    if (engine::Button* b = mRestartBtn.Get()) b->onClick.AddListener(this, &ViewGamingPanel::OnRestartBtn);
    if (GameEvent* events = mGameEvent.Get()) {
        // Held by this component's handle: once the panel is gone its listeners are dropped.
        events->OnOpenBuyPanel.AddListener(this, &ViewGamingPanel::OpenBuyPanel);
        events->OnStartRun.AddListener(this, &ViewGamingPanel::ShowRunInfo);
        events->OnRunComplete.AddListener(this, &ViewGamingPanel::OnRunComplete);
        events->OnMoneyChange.AddListener(this, &ViewGamingPanel::OnMoneyChange);
    } else {
        engine::Log::Error("ViewGamingPanel: the scene has no GameEvent; the panel will not follow the game", this);
    }
    // Money earned in a run flies to the counter's plate.
    engine::Text* money = mCurMoney.Get();
    // The plate is the parent of the counter's text object; with no counter, null is passed
    // instead.
    if (GameInfo* info = gameInfo.Get())
        info->SetCurMoneyPos(money ? money->gameObject()->parent() : nullptr);
    else
        engine::Log::Error("ViewGamingPanel: the scene has no GameInfo", this);
    // The event reports changes only, so the amount held at the start has to be written here.
    OnMoneyChange();
}

void ViewGamingPanel::OnOpenView(const VL_ViewParams& /*parameters*/) {
    // Done at each opening rather than once in OnInitView, so the label shows the level stored at
    // that moment.
    if (engine::Text* level = mLevel.Get()) level->SetText(LevelLabel(GameData::CurGameLevel()));
}

void ViewGamingPanel::OnMoneyChange() {
    if (engine::Text* money = mCurMoney.Get()) money->SetText(std::to_string(GameData::PlayerMoney()));
}

void ViewGamingPanel::OpenBuyPanel(FoodTag tag) {
    BuyPanel* panel = mBuyPanel.Get();
    if (!panel) return;
    // The object is switched on before OpenPanel is called on it; ShowRunInfo keeps the same order
    // with its timer.
    panel->gameObject()->SetActive(true);
    panel->OpenPanel(tag);
}

void ViewGamingPanel::ShowRunInfo() {
    RunInfo* runInfo = mRunInfo.Get();
    if (!runInfo) return;
    runInfo->gameObject()->SetActive(true);
    runInfo->StartTimer();
}

void ViewGamingPanel::OnRunComplete() {
    CompletePanel* complete = mCompletePanel.Get();
    if (!complete) return;
    engine::GameObject* panel = complete->gameObject();
    engine::Transform* t = panel->transform();
    // Raised before it is switched on, so the panel is not seen at its resting place before the
    // slide.
    t->SetLocalPosition(t->localPosition() + glm::vec3(0.0f, kResultSlideHeight, 0.0f));
    panel->SetActive(true);
    // Stays false for the whole slide; only the tween's completion sets it to true.
    complete->SetLanded(false);
    // The callback runs after this method has returned, so it holds a reference that it can test
    // in case the panel has gone by then.
    engine::Ref<CompletePanel> landing(complete);
    // The slide ends at local zero, not at the position read above. A panel that rests at zero
    // starts kResultSlideHeight up and comes back to where it was; one placed elsewhere in the
    // template would still end at zero.
    engine::Tween::MoveLocal(t, glm::vec3(0.0f), kResultSlideSeconds).OnComplete([landing] {
        if (CompletePanel* p = landing.Get()) p->SetLanded(true);
    });
}

// Pays nothing itself: the reward and the step to the next level are kept by ViewGameCompletePanel
// when one of its buttons is pressed.
void ViewGamingPanel::OnClickCompleteBtn() {
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenViewAndCloseOther(UIPanel::GameCompletePanel, true, {});
}

void ViewGamingPanel::OnClickFailBtn() {
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenViewAndCloseOther(UIPanel::GameFailPanel, true, {});
}

// GameData is not touched here, so the stored money and level carry over into the loaded scene.
void ViewGamingPanel::OnRestartBtn() {
    // One scene is loaded at a time, so this is build index 0, whichever scene is current.
    engine::SceneManager::LoadScene(engine::SceneManager::sceneCount() - 1);
}
