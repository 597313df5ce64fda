#pragma once
// ViewBeginPanel: the menu over the scene before a level is played. It shows the money, the coming level
// and the level bar, and holds the start control, the skin-store button and the settings drop-down (the
// vibration and sound toggles and the privacy button, which opens the privacy page over the panel).
//
// The start control is the template's: it calls OnClickStartBtn (a method data may name) on the first press.
#include "engine/base/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "view/VL_AbstractModule.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
class GameObject;
}  // namespace engine

class LevelProgressBar;
class PrivacyPanel;

class ViewBeginPanel : public VL_AbstractModule {
    VL_MODULE(ViewBeginPanel)
public:
    static constexpr float kSettingTweenSeconds = 0.3f;

    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewBeginPanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override {}
    void OnInitView() override;
    void OnDestroyView() override {}

    // Starts the game: the in-game panel opens (closing this one), then analytics hears of it.
    void OnClickStartBtn();
    void OnClickSkinBtn();
    // Listener of OnMoneyChange: the money shown follows the stored money (coins that land after the
    // store has closed, the money shortcut).
    void OnMoneyChange();
    // Folds the settings drop-down open or shut; a press during the fold turns it round from where it is.
    void OnSettingBtnClick();
    // Shows the privacy page.
    void OnClickGDPRBtn();

    engine::Ref<engine::Text> mMoneyAmountText;
    engine::Ref<LevelProgressBar> mLevelProgressBar;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Image> mStartPanel;
    engine::Ref<engine::Button> mShopBtn;
    engine::Ref<engine::Button> mSettingBtn;
    engine::Ref<engine::GameObject> mSettingContent;  // the drop-down, shown by its vertical scale
    engine::Ref<engine::Toggle> mVibrateToggle;
    engine::Ref<engine::Toggle> mSoundToggle;
    engine::Ref<engine::Button> mGDPRBtn;
    engine::Ref<PrivacyPanel> mPrivacyPanel;  // hidden until the privacy button is pressed

    bool SettingIsOpen() const { return mSettingIsOpen; }
    const engine::TweenHandle& SettingTweener() const { return mSettingTweener; }

private:
    // Both toggles show what is stored, whatever the template or an earlier panel left on them.
    void ShowStoredSettings();

    bool mSettingIsOpen = false;
    engine::TweenHandle mSettingTweener;
};
