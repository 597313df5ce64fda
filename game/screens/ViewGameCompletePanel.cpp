#include "game/screens/ViewGameCompletePanel.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/feeding/GameInfo.h"
#include "game/screens/LevelFlow.h"
#include "game/screens/MoneyEffectFactory.h"
#include "game/screens/MoneyRewardEffect.h"
#include "game/state/CoinLanding.h"
#include "game/state/GameData.h"
#include "game/state/Haptics.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(ViewGameCompletePanel)

namespace {

// Null stays null here, and the helpers below skip a null transform, so a part absent from the
// template does not stop a sequence.
template <class T>
engine::Transform* TransformOf(const engine::Ref<T>& ref) {
    T* t = ref.Get();
    return t ? t->transform() : nullptr;
}
engine::Transform* TransformOf(engine::RectTransform* rect) { return rect; }

void ScaleTo(engine::Transform* t, float end, float seconds, engine::Ease ease = engine::Ease::OutQuad) {
    if (t) engine::Tween::Scale(t, end, seconds).SetEase(ease);
}

// Scales to zero instead of deactivating, so that ScaleTo can grow the part again later.
void Collapse(engine::Transform* t) {
    if (t) t->SetLocalScale(glm::vec3(0.0f));
}

// Puts the rectangle at startY and slides it back to where the template had it.
void SlideBackFrom(engine::RectTransform* rect, float startY, float seconds) {
    if (!rect) return;
    // The resting place must be read before the rectangle is moved, as it is the end of the slide.
    const glm::vec2 rest = rect->anchoredPosition();
    rect->SetAnchoredPosition({rest.x, startY});
    engine::Tween::AnchorPosY(rect, rest.y, seconds);
}

void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

}  // namespace

void ViewGameCompletePanel::Describe(engine::Fields& f) { VL_AbstractModule::Describe(f); }

void ViewGameCompletePanel::Bind(VL_BindTable<ViewGameCompletePanel>& t) {
    VL_BIND_PATH(t, mBlueTop, "BlueTop");
    VL_BIND_PATH(t, mMoney, "Money");
    VL_BIND_PATH(t, mMoneyAmountText, "Money/Amount");
    VL_BIND_PATH(t, mWin, "Win");
    VL_BIND_PATH(t, mPrize, "Prize");
    VL_BIND_PATH(t, mLightBox, "Prize/LightBox");
    VL_BIND_PATH(t, mPrizePercentText, "Prize/PercentText");
    VL_BIND_PATH(t, mMultipleBar, "MultipleBar");
    VL_BIND_PATH(t, mMultipleRVBtn, "MultipleRVBtn");
    VL_BIND_PATH(t, mMultipleRVText, "MultipleRVBtn/Text");
    VL_BIND_PATH(t, mNextBtn, "NextBtn");
    VL_BIND_PATH(t, mOpenPrizeBtn, "OpenPrizeBtn");
    VL_BIND_PATH(t, mGiveUpPrizeBtn, "GiveUpPrizeBtn");
}

void ViewGameCompletePanel::OnInitView() {
    if (engine::Button* b = mMultipleRVBtn.Get())
        b->onClick.AddListener(this, &ViewGameCompletePanel::OnClickMultipleRVBtn);
    if (engine::Button* b = mNextBtn.Get()) b->onClick.AddListener(this, &ViewGameCompletePanel::OnClickNextBtn);
    if (engine::Button* b = mOpenPrizeBtn.Get())
        b->onClick.AddListener(this, &ViewGameCompletePanel::OnClickOpenPrizeBtn);
    if (engine::Button* b = mGiveUpPrizeBtn.Get())
        b->onClick.AddListener(this, &ViewGameCompletePanel::OnClickGiveUpPrizeBtn);
}

void ViewGameCompletePanel::ShowMoney(int money) {
    if (engine::Text* amount = mMoneyAmountText.Get()) amount->SetText(std::to_string(money));
}

void ViewGameCompletePanel::OnOpenView(const VL_ViewParams& /*parameters*/) {
    ShowMoney(GameData::PlayerMoney());
    mPrizeProgress = RaisedPrizeProgress();
    if (engine::Image* light = mLightBox.Get()) light->SetFillAmount(static_cast<float>(mPrizeProgress) / 100.0f);
    if (engine::Text* percent = mPrizePercentText.Get()) percent->SetText(std::to_string(mPrizeProgress) + "%");
    StartRoutine(SequenceOpenUI());
}

int ViewGameCompletePanel::RaisedPrizeProgress() {
    const GameInfo* info = GameInfo::Instance();
    const int step = info ? std::clamp(info->prizeProgressStep, 0, kPrizeFull) : 0;
    const int now = std::clamp(GameData::PrizeProgressValue(), 0, kPrizeFull);
    return std::min(now + step, kPrizeFull);
}

engine::Routine ViewGameCompletePanel::SequenceOpenUI() {
    for (engine::Transform* t : {TransformOf(mWin), TransformOf(mPrize), TransformOf(mMultipleBar),
                                 TransformOf(mMultipleRVBtn), TransformOf(mNextBtn), TransformOf(mOpenPrizeBtn),
                                 TransformOf(mGiveUpPrizeBtn)})
        Collapse(t);
    SlideBackFrom(mBlueTop, kBlueTopStartY, 0.3f);
    SlideBackFrom(mMoney, kMoneyStartY, 0.3f);
    co_await engine::Seconds{0.3f};

    ScaleTo(TransformOf(mWin), 1.0f, 0.2f);
    co_await engine::Seconds{0.2f};

    if (mPrizeProgress >= kPrizeFull) {
        SetActive(TransformOf(mOpenPrizeBtn), true);
        SetActive(TransformOf(mGiveUpPrizeBtn), true);
        mPrizeProgress = 0;
        GameData::SetPrizeProgressValue(0);
        ScaleTo(TransformOf(mOpenPrizeBtn), 1.0f, 0.3f, engine::Ease::OutBack);
        co_await engine::Seconds{2.0f};
        ScaleTo(TransformOf(mGiveUpPrizeBtn), 1.0f, 0.3f);
        co_return;  // the bar waits for OpenMultiplePartUI
    }
    // The bar branch is the same sequence the prize's way back plays.
    StartRoutine(SequenceOpenMultiplePartUI());
}

engine::Routine ViewGameCompletePanel::SequenceOpenMultiplePartUI() {
    ScaleTo(TransformOf(mMultipleBar), 1.0f, 0.3f);
    ScaleTo(TransformOf(mMultipleRVBtn), 1.0f, 0.3f, engine::Ease::OutBack);
    co_await engine::Seconds{0.3f};
    // The needle starts once the bar has its full size, and the next button follows two seconds
    // later.
    StartNeedle();
    co_await engine::Seconds{2.0f};
    ScaleTo(TransformOf(mNextBtn), 1.0f, 0.3f);
}

void ViewGameCompletePanel::StartNeedle() {
    if (mRewardTaken) return;  // a reward taken while the bar came in keeps the needle where it stood
    mMultipleStart = true;
    engine::Slider* bar = mMultipleBar.Get();
    if (!bar) return;
    mMultipleTweener = engine::UiTween::Value(bar, 1.0f, 1.0f / mMultipleSpeed)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Yoyo);
}

void ViewGameCompletePanel::Update() {
    if (!mMultipleStart) return;
    // Any press anywhere stops the needle, the one that begins a tap on the reward button included.
    if (engine::Input::pointerDown()) StopNeedle();
    // The label follows the needle, and on the frame of the stop shows where it stopped.
    ShowReward(GetMoneyAmount() * kBaseReward);
}

void ViewGameCompletePanel::StopNeedle() {
    mMultipleTweener.Kill(false);
    mMultipleStart = false;
}

void ViewGameCompletePanel::ShowReward(int reward) {
    // Only rewritten when the zone under the needle changes.
    if (reward == mShownReward) return;
    mShownReward = reward;
    if (engine::Text* label = mMultipleRVText.Get()) label->SetText("+" + std::to_string(reward));
}

// Each limit belongs to the zone on its right: 0.43 already gives 8, and 0.8 gives 3. A needle at
// 0.5 fails the first two tests, passes the third and gives 8.
int ViewGameCompletePanel::MultipleForValue(float v) {
    if (v < 0.265f) return 2;
    if (v < 0.43f) return 3;
    if (v < 0.595f) return 8;
    if (v < 0.8f) return 5;
    return 3;
}

// Returns the multiplier, not a sum of money; callers multiply it by kBaseReward. Without a bar
// the value counts as 0, which gives 2.
int ViewGameCompletePanel::GetMoneyAmount() const {
    const engine::Slider* bar = mMultipleBar.Get();
    return MultipleForValue(bar ? bar->value() : 0.0f);
}

void ViewGameCompletePanel::OnClickMultipleRVBtn() {
    if (mIsGetMultipleMoney || mRewardTaken) return;
    mIsGetMultipleMoney = true;
    // The press that grants stops the needle, even one that began before the needle moved, and the label
    // shows what is granted.
    StopNeedle();
    const int reward = GetMoneyAmount() * kBaseReward;
    ShowReward(reward);
    // The reward and the passed level are kept together before the coins fly: they only show it.
    const int before = GameData::PlayerMoney();
    TakeReward(reward);
    const int after = GameData::PlayerMoney();
    MoneyRewardEffect* effect = MoneyEffectFactory::GetCoinRewardEffect(transform()->parent());
    if (!effect) {
        ShowMoney(after);
        LevelFlow::LoadNextScene();
        return;
    }
    // The plate counts from the old money up to the kept one as the coins land, the last showing it.
    engine::Ref<ViewGameCompletePanel> self = this;
    effect->SetOnCoinLanded([self, before, after](int landed, int coins) {
        if (ViewGameCompletePanel* panel = self.Get())
            panel->ShowMoney(before + static_cast<int>(static_cast<long long>(after - before) * landed / coins));
    });
    engine::Transform* button = TransformOf(mMultipleRVBtn);
    const glm::vec3 from = button ? button->position() : transform()->position();
    const glm::vec3 to = mMoney ? CoinLandingPoint(*mMoney) : from;
    effect->Init(from, to, kRewardCoins, kRewardRadius, [] { LevelFlow::LoadNextScene(); });
}

void ViewGameCompletePanel::OnClickNextBtn() {
    if (mRewardTaken) return;
    TakeReward(kBaseReward);
    LevelFlow::LoadNextScene();
}

void ViewGameCompletePanel::TakeReward(int reward) {
    mRewardTaken = true;
    {
        // The reward and the passed level are kept together or not at all.
        GameData::Transaction transaction;
        GameData::AddPlayerMoney(reward);
        GameData::SetPrizeProgressValue(mPrizeProgress);
        LevelFlow::AdvanceLevel();
        transaction.Commit();
    }
    Haptics::Feel(HapticCue::Reward);
    // One level pays one reward: neither button takes another, and both look it.
    if (engine::Button* b = mMultipleRVBtn.Get()) b->SetInteractable(false);
    if (engine::Button* b = mNextBtn.Get()) b->SetInteractable(false);
}

void ViewGameCompletePanel::OnClickOpenPrizeBtn() {
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenView(UIPanel::PrizePanel, true, std::vector<VL_ViewData>{});
}

void ViewGameCompletePanel::OnClickGiveUpPrizeBtn() { OpenMultiplePartUI(); }

// Puts the prize buttons away and plays the multiplier part, which SequenceOpenUI left out when it
// offered the prize.
void ViewGameCompletePanel::OpenMultiplePartUI() {
    SetActive(TransformOf(mOpenPrizeBtn), false);
    SetActive(TransformOf(mGiveUpPrizeBtn), false);
    StartRoutine(SequenceOpenMultiplePartUI());
}
