/*
 * Runs the skin store screen from slide-in to slide-out. OnOpenView turns the skin data and the
 * saved unlocks into a new strip page, and the button handlers then ask that page, through
 * CanControl, whether they may act. Money is stored in GameData, not in the panel: after a
 * purchase or a grant, UpdateMoneyTxt redraws the amount and the unlock button together.
 * mMainTweener holds the body's one slide, so a close can stop the slide-in before it starts its
 * own.
 */
#include "game/screens/ViewStorePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/MoneyEffectFactory.h"
#include "game/screens/MoneyRewardEffect.h"
#include "game/screens/SkinData.h"
#include "game/screens/SkinUiData.h"
#include "game/screens/StoreScrollPage.h"
#include "game/state/CoinLanding.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/Haptics.h"
#include "game/state/SoundCue.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(ViewStorePanel)

void ViewStorePanel::Describe(engine::Fields& f) { VL_AbstractModule::Describe(f); }

void ViewStorePanel::Bind(VL_BindTable<ViewStorePanel>& t) {
    VL_BIND_PATH(t, mCloseBtn, "Main/CloseBtn");
    VL_BIND_PATH(t, mAddMoneyRVBtn, "Main/BG/AddMoneyRVBtn");
    VL_BIND_PATH(t, mAddMoneyAmountText, "Main/BG/AddMoneyRVBtn/AddMoneyAmountText");
    VL_BIND_PATH(t, mRandomUnlockBtn, "Main/BG/RandomUnlockBtn");
    VL_BIND_PATH(t, mUnlockPriceText, "Main/BG/RandomUnlockBtn/UnlockPriceText");
    // The money display sits beside "Main", not under it, so it stays in place while the body
    // slides.
    VL_BIND_PATH(t, mMoney, "Money");
    VL_BIND_PATH(t, mPageParent, "Main/BG");
    VL_BIND_PATH(t, mMain, "Main");
    VL_BIND_PATH(t, mMoneyAmountText, "Money/AmountText");
}

void ViewStorePanel::OnInitView() {
    if (engine::Button* b = mCloseBtn.Get()) b->onClick.AddListener(this, &ViewStorePanel::OnClickCloseBtn);
    if (engine::Button* b = mAddMoneyRVBtn.Get()) b->onClick.AddListener(this, &ViewStorePanel::OnClickAddMoneyRVBtn);
    if (engine::Button* b = mRandomUnlockBtn.Get())
        b->onClick.AddListener(this, &ViewStorePanel::OnClickRandomUnlockBtn);
    if (GameEvent* events = GameEvent::Instance()) events->OnMoneyChange.AddListener(this, &ViewStorePanel::OnMoneyChange);
}

// The event carries no amount, so the stored money is read afresh.
void ViewStorePanel::OnMoneyChange() { UpdateMoneyTxt(GameData::PlayerMoney()); }

void ViewStorePanel::OnOpenView(const VL_ViewParams& /*parameters*/) {
    std::vector<std::shared_ptr<SkinUiData>> data;
    if (const std::shared_ptr<const SkinData> skins = SkinData::Load()) {
        // Read once before the loop; at most the skins with this index are marked as selected.
        const int selected = GameData::CurSelectSkinIndex();
        for (const SkinAssetData& skin : skins->SkinDatas())
            data.push_back(std::make_shared<SkinUiData>(skin.icon, skin.index, GameData::IsUnlock(skin.index),
                                                        skin.index == selected));
    }
    // Runs even when the skin asset did not load: the page is then made from an empty list.
    InitScrollItems(std::move(data));
    if (mMain) {
        // Put at the hidden place first, so the slide-in covers the whole way wherever the body
        // stood before.
        mMain->SetAnchoredPosition({0.0f, kMainHiddenY});
        mMainTweener = engine::Tween::AnchorPosY(mMain, kMainShownY, kSlideSeconds);
    }
    UpdateMoneyTxt(GameData::PlayerMoney());
}

void ViewStorePanel::InitScrollItems(std::vector<std::shared_ptr<SkinUiData>> data) {
    // A page that is busy is kept as it is, and the new data is dropped; replacing it would cut
    // off its running unlock.
    if (StoreScrollPage* page = mCurrentPage.Get(); page && !page->CanControl()) return;
    StoreScrollPage* page = CreatePage();
    // Stored even when null: the unlock button then does nothing, while closing and adding money
    // still work.
    mCurrentPage = page;
    if (page) page->Init(std::move(data));
}

StoreScrollPage* ViewStorePanel::CreatePage() {
    // The template is kept after the first load; a load that failed is tried again on the next
    // call.
    if (!mStripTemplate) mStripTemplate = engine::Resources::Load(kStripPath);
    if (!mStripTemplate || !mPageParent) return nullptr;
    engine::GameObject* strip = engine::Instantiate(mStripTemplate, mPageParent);
    StoreScrollPage* page = strip ? strip->GetComponent<StoreScrollPage>() : nullptr;
    if (!page) engine::Log::Error(std::string("ViewStorePanel: ") + kStripPath + " has no StoreScrollPage on its root", this);
    return page;
}

// Shows the given amount, but judges the unlock button by the stored money, so callers must store
// a change before they call this.
void ViewStorePanel::UpdateMoneyTxt(int coin) {
    if (engine::Text* money = mMoneyAmountText.Get()) money->SetText(std::to_string(coin));
    // An unlock out of reach looks it, and comes back as soon as the money does.
    if (engine::Button* unlock = mRandomUnlockBtn.Get()) unlock->SetInteractable(CanBuy(mUnlockPrice));
}

// The exact price is enough: 150 coins buy at 150, 149 do not.
bool ViewStorePanel::CanBuy(int price) const { return GameData::PlayerMoney() >= price; }

void ViewStorePanel::OnClickRandomUnlockBtn() {
    StoreScrollPage* page = mCurrentPage.Get();
    // The checks are repeated here although the button is greyed out when money is short, because
    // a running unlock or a sub-page with no locked skin does not change the button.
    if (!page || !page->CanControl() || !CanBuy(mUnlockPrice) || page->GetCurPageLockAmount() < 1) return;
    // The page can still refuse; sound, vibration and the redraw follow only an unlock it
    // accepted.
    if (!page->OnRandomBtnClick(mUnlockPrice)) return;
    SoundCues::Raise(SoundCue::Purchase);
    Haptics::Feel(HapticCue::Purchase);
    UpdateMoneyTxt(GameData::PlayerMoney());
}

void ViewStorePanel::OnClickAddMoneyRVBtn() {
    StoreScrollPage* page = mCurrentPage.Get();
    if (page && !page->CanControl()) return;
    // The effect is given the panel's parent, not the panel itself, because it may have to outlast
    // the panel. Without an effect nothing is granted, since the grant is made in its callback.
    MoneyRewardEffect* effect = MoneyEffectFactory::GetCoinRewardEffect(transform()->parent());
    if (!effect) return;
    engine::Button* button = mAddMoneyRVBtn.Get();
    const glm::vec3 from = button ? button->transform()->position() : transform()->position();
    // With no money display the coins land where they started.
    const glm::vec3 to = mMoney ? CoinLandingPoint(*mMoney) : from;
    // The panel may be gone by the time the coins land; the grant is kept all the same.
    engine::Ref<ViewStorePanel> self = this;
    // Copied so that the callback needs no member of the panel. This is the amount granted;
    // kRewardCoins does not affect it.
    const int grant = mUnlockPrice;
    effect->Init(from, to, kRewardCoins, kRewardRadius, [self, grant] {
        GameData::AddPlayerMoney(grant);
        Haptics::Feel(HapticCue::Reward);
        if (ViewStorePanel* panel = self.Get()) panel->UpdateMoneyTxt(GameData::PlayerMoney());
        // The store may have closed meanwhile: whatever shows money now hears of it.
        if (GameEvent* events = GameEvent::Instance()) events->OnMoneyChange.Invoke();
    });
}

void ViewStorePanel::OnClickCloseBtn() {
    StoreScrollPage* page = mCurrentPage.Get();
    // Asked before mIsClosing is set, so a close refused here can be tried again later.
    if (page && !page->CanControl()) return;
    if (!mMain || mIsClosing) return;
    mIsClosing = true;
    // From the shown place this is the whole slide; from part-way in (a close during the slide-in) the slide
    // in stops there and the way out takes the same share of the time, so the body never jumps.
    mMainTweener.Kill(false);
    const float y = mMain->anchoredPosition().y;
    // The part of the way already covered: at y = -522.5 it is 1477.5 / 2955 = 0.5, so the way out
    // takes 0.25 seconds. The clamp below keeps the time between 0 and kSlideSeconds if the body
    // is beyond either end.
    const float share = (y - kMainHiddenY) / (kMainShownY - kMainHiddenY);
    mMainTweener = engine::Tween::AnchorPosY(mMain, kMainHiddenY, kSlideSeconds * std::clamp(share, 0.0f, 1.0f))
                       .OnComplete([] {
                           // The callback captures nothing and looks the controller up when the
                           // slide ends, so it does not rely on the panel or on an older
                           // controller pointer.
                           if (VL_Controller* ui = UIManager::Instance())
                               ui->OpenViewAndCloseOther(UIPanel::BeginPanel, true, {});
                       });
}
