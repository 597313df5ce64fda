/*
 * Runs the menu shown before a level. OnInitView attaches the listeners, and OnOpenView fills in
 * the settings, level, money and level bar from stored state. GameData is the one source for what
 * is shown: the toggles write to it and are read back from it, and the money text is written again
 * on each money event. Widgets are held by reference and tested before use, so a template that
 * lacks one loses that part and the rest still works.
 */
#include "game/screens/ViewBeginPanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/GameSound.h"
#include "game/screens/LevelLabel.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/PrivacyPanel.h"
#include "game/sdk/Sdk.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(ViewBeginPanel)

void ViewBeginPanel::Describe(engine::Fields& f) {
    VL_AbstractModule::Describe(f);
    f.Method("OnClickStartBtn", &ViewBeginPanel::OnClickStartBtn);
}

void ViewBeginPanel::Bind(VL_BindTable<ViewBeginPanel>& t) {
    VL_BIND_PATH(t, mMoneyAmountText, "Money/Amount");
    VL_BIND_PATH(t, mLevelProgressBar, "LevelProgressBar");
    VL_BIND_PATH(t, LevelText, "Level/Text");
    VL_BIND_PATH(t, mStartPanel, "StartPanel");
    VL_BIND_PATH(t, mShopBtn, "ShopBtn");
    VL_BIND_PATH(t, mSettingBtn, "SettingBtn");
    VL_BIND_PATH(t, mSettingContent, "SettingBtn/Content");
    VL_BIND_PATH(t, mVibrateToggle, "SettingBtn/Content/BG/Vibrate");
    VL_BIND_PATH(t, mSoundToggle, "SettingBtn/Content/BG/Sound");
    VL_BIND_PATH(t, mGDPRBtn, "SettingBtn/Content/BG/GDPRBtn");
    VL_BIND_PATH(t, mPrivacyPanel, "Privacy");
}

void ViewBeginPanel::OnInitView() {
    if (engine::Button* shop = mShopBtn.Get()) shop->onClick.AddListener(this, &ViewBeginPanel::OnClickSkinBtn);
    if (engine::Button* setting = mSettingBtn.Get())
        setting->onClick.AddListener(this, &ViewBeginPanel::OnSettingBtnClick);
    if (engine::Button* privacy = mGDPRBtn.Get()) privacy->onClick.AddListener(this, &ViewBeginPanel::OnClickGDPRBtn);
    // Captures nothing: the setting goes to static state, so this listener does not depend on the
    // panel.
    if (engine::Toggle* vibrate = mVibrateToggle.Get())
        vibrate->onValueChanged.AddListener([](bool on) { GameData::SetVibrateIsOn(on); });
    if (engine::Toggle* sound = mSoundToggle.Get())
        sound->onValueChanged.AddListener([](bool on) {
            GameData::SetSoundIsOn(on);
            GameSound::SetSoundOn(on);  // heard (or not) from this moment
        });
    // Without a GameEvent the amount is still written when the view opens, but it does not follow
    // later changes.
    if (GameEvent* events = GameEvent::Instance()) events->OnMoneyChange.AddListener(this, &ViewBeginPanel::OnMoneyChange);
}

void ViewBeginPanel::OnMoneyChange() {
    if (engine::Text* money = mMoneyAmountText.Get()) money->SetText(std::to_string(GameData::PlayerMoney()));
}

void ViewBeginPanel::OnOpenView(const VL_ViewParams& /*parameters*/) {
    // Stored values go onto the toggles at each opening, because another panel may have changed
    // them since.
    ShowStoredSettings();
    if (engine::Text* level = LevelText.Get()) level->SetText(LevelLabel(GameData::CurGameLevel()));
    OnMoneyChange();
    if (LevelProgressBar* bar = mLevelProgressBar.Get()) bar->SetUILevelProgress();
}

void ViewBeginPanel::OnClickStartBtn() {
    if (GameManager* manager = GameManager::Instance())
        manager->GameStart();
    else
        engine::Log::Error("ViewBeginPanel: the scene has no GameManager to start the game", this);
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Start, "StartGame");
}

void ViewBeginPanel::OnClickSkinBtn() {
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenViewAndCloseOther(UIPanel::StorePanel, true, {});
}

void ViewBeginPanel::OnClickGDPRBtn() {
    if (PrivacyPanel* privacy = mPrivacyPanel.Get())
        privacy->Open();
    else
        engine::Log::Warning("ViewBeginPanel: no privacy page to show", this);
}

void ViewBeginPanel::ShowStoredSettings() {
    // A toggle that changes here stores the same value again through its listener.
    if (engine::Toggle* vibrate = mVibrateToggle.Get()) vibrate->SetIsOn(GameData::VibrateIsOn());
    if (engine::Toggle* sound = mSoundToggle.Get()) sound->SetIsOn(GameData::SoundIsOn());
}

void ViewBeginPanel::OnSettingBtnClick() {
    // Runs on closing as well as opening, before the fold starts, so the toggles agree with the
    // store while they are in sight.
    ShowStoredSettings();
    // Read before the flip because it picks the end of the fold below. On the first press it is
    // false, so the flag becomes true and the scale runs to 1; on the next it is true and the
    // scale runs to 0.
    const bool wasOpen = mSettingIsOpen;
    mSettingIsOpen = !mSettingIsOpen;
    // The earlier fold has to stop first, or two tweens would write the same scale and pull it in
    // opposite directions.
    mSettingTweener.Kill(false);
    engine::GameObject* content = mSettingContent.Get();
    if (!content) {
        engine::Log::Warning("ViewBeginPanel: no settings drop-down to fold", this);
        return;
    }
    // The tween starts from the scale the content has now, so a second press turns a fold round smoothly.
    engine::Ref<engine::GameObject> target = content;
    // A turned fold takes the full time whatever distance is left: pressed again at a scale of 0.4
    // while opening, it goes from 0.4 to 0 in 0.3 seconds.
    mSettingTweener = engine::Tween::Float(
        this,
        [target] {
            // The reference is looked up at each step, as the drop-down may be destroyed while the
            // tween still runs.
            engine::GameObject* o = target.Get();
            return o ? o->transform()->localScale().y : 0.0f;
        },
        [target](float y) {
            if (engine::GameObject* o = target.Get()) {
                // Only y is animated; x and z are read back and written unchanged.
                glm::vec3 s = o->transform()->localScale();
                s.y = y;
                o->transform()->SetLocalScale(s);
            }
        },
        wasOpen ? 0.0f : 1.0f, kSettingTweenSeconds);
}
