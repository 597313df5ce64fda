#pragma once
// ViewGameCompletePanel: pays the reward of a finished level and moves on. It animates in piece by piece,
// then offers the Next button (a fixed 20 coins) and the multiplier bar, whose needle a press stops; the
// reward button then pays the multiplier under the needle times 20 with flying coins, the money plate
// counting up as they land, and moves on when the last has. With a stored prize progress of 100 or more
// it first offers the prize panel instead.
// Either way pays one reward and adds 1 to the stored level together, then loads the next scene (the
// multiplied reward's coins only show what is already kept).
#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "view/VL_AbstractModule.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

class ViewGameCompletePanel : public VL_AbstractModule {
    VL_MODULE(ViewGameCompletePanel)
public:
    static constexpr int kBaseReward = 20;
    static constexpr int kRewardCoins = 20;
    static constexpr float kRewardRadius = 200.0f;
    static constexpr float kBlueTopStartY = 460.0f;
    static constexpr float kMoneyStartY = 160.0f;
    static constexpr int kPrizeFull = 100;  // percent: the prize is offered from here, and progress starts again

    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewGameCompletePanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override {}
    void OnInitView() override;
    void OnDestroyView() override {}
    void Update() override;

    // Hides the prize buttons and brings the multiplier bar in (the give-up button, the prize panel).
    void OpenMultiplePartUI();
    // The multiplier for the bar's value now: 2, 3, 8, 5, 3 over the zones from the left.
    int GetMoneyAmount() const;
    static int MultipleForValue(float v);

    void OnClickMultipleRVBtn();
    void OnClickNextBtn();
    void OnClickOpenPrizeBtn();
    void OnClickGiveUpPrizeBtn();

    // A finished level fills the prize bar by the scene's step, up to full: the progress this panel shows,
    // kept with the level's reward (a panel left without one keeps nothing); full offers the prize.
    static int RaisedPrizeProgress();

    // Rectangles are the panel's own children: they live exactly as long as this module.
    engine::RectTransform* mBlueTop = nullptr;
    engine::RectTransform* mMoney = nullptr;
    engine::Ref<engine::Text> mMoneyAmountText;
    engine::RectTransform* mWin = nullptr;
    engine::RectTransform* mPrize = nullptr;
    engine::Ref<engine::Image> mLightBox;
    engine::Ref<engine::Text> mPrizePercentText;
    engine::Ref<engine::Slider> mMultipleBar;
    engine::Ref<engine::Button> mMultipleRVBtn;
    engine::Ref<engine::Text> mMultipleRVText;
    engine::Ref<engine::Button> mNextBtn;
    engine::Ref<engine::Button> mOpenPrizeBtn;
    engine::Ref<engine::Button> mGiveUpPrizeBtn;

    bool MultipleStart() const { return mMultipleStart; }
    bool IsGetMultipleMoney() const { return mIsGetMultipleMoney; }
    bool RewardTaken() const { return mRewardTaken; }
    const engine::TweenHandle& MultipleTweener() const { return mMultipleTweener; }

private:
    engine::Routine SequenceOpenUI();
    // Bar and reward button scale in, the needle starts, then the Next button comes.
    engine::Routine SequenceOpenMultiplePartUI();
    void StartNeedle();
    void StopNeedle();
    // Writes "+reward" into the reward button's label.
    void ShowReward(int reward);
    // Writes the figure on the money plate.
    void ShowMoney(int money);
    // Keeps the reward and the passed level in one transaction; afterwards neither button pays again.
    void TakeReward(int reward);

    engine::TweenHandle mMultipleTweener;
    float mMultipleSpeed = 1.0f;  // one sweep lasts 1 / mMultipleSpeed seconds
    bool mMultipleStart = false;
    bool mIsGetMultipleMoney = false;
    bool mRewardTaken = false;  // this level's one reward is paid (by either button)
    int mPrizeProgress = 0;     // kept with the reward; 0 once the prize was offered
    int mShownReward = -1;  // the reward the label shows, -1 before the needle first moved
};
