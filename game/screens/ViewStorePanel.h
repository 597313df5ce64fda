#pragma once
// ViewStorePanel: the skin store. It slides its body in, lays the skins out in a strip of swipeable
// sub-pages (StoreScrollPage), unlocks a random locked skin of the shown sub-page for 150 coins, grants
// 150 coins after a coin flight from the add-money button, and slides out to the begin panel on close.
// While a random unlock runs, closing, adding money and another unlock are ignored. A close stops the
// slide-in where it is and slides out from there; a second close while it slides out changes nothing.
// The money shown follows every change of the stored money (OnMoneyChange), whoever made it.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenHandle.h"
#include "view/VL_AbstractModule.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class SkinUiData;
class StoreScrollPage;

class ViewStorePanel : public VL_AbstractModule {
    VL_MODULE(ViewStorePanel)
public:
    static constexpr const char* kStripPath = "UIPrefabs/StoreScrollPage";
    static constexpr float kMainShownY = 955.0f;
    static constexpr float kMainHiddenY = -2000.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kRewardCoins = 20;
    static constexpr float kRewardRadius = 200.0f;

    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewStorePanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override {}
    void OnInitView() override;

    void OnClickCloseBtn();
    void OnClickRandomUnlockBtn();
    void OnClickAddMoneyRVBtn();
    // Listener of OnMoneyChange: shows the stored money.
    void OnMoneyChange();

    void InitScrollItems(std::vector<std::shared_ptr<SkinUiData>> data);
    StoreScrollPage* CreatePage();
    void UpdateMoneyTxt(int coin);
    bool CanBuy(int price) const;

    engine::Ref<engine::Button> mCloseBtn;
    engine::Ref<engine::Button> mAddMoneyRVBtn;
    engine::Ref<engine::Text> mAddMoneyAmountText;
    engine::Ref<engine::Button> mRandomUnlockBtn;
    engine::Ref<engine::Text> mUnlockPriceText;
    // Transforms are the panel's own children: they live exactly as long as this module.
    engine::Transform* mMoney = nullptr;
    engine::Transform* mPageParent = nullptr;
    engine::RectTransform* mMain = nullptr;
    engine::Ref<engine::Text> mMoneyAmountText;

    int UnlockPrice() const { return mUnlockPrice; }
    StoreScrollPage* CurrentPage() const { return mCurrentPage.Get(); }
    bool IsClosing() const { return mIsClosing; }

private:
    int mUnlockPrice = 150;  // a random unlock's price, and the add-money grant
    engine::Ref<StoreScrollPage> mCurrentPage;
    engine::Prefab mStripTemplate;
    engine::TweenHandle mMainTweener;  // the body's running slide, in or out
    bool mIsClosing = false;           // sliding out to the begin panel
};
