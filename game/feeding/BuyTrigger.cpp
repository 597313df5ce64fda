/*
 * Runs one tier's buy button, from showing the price to taking the payment. Its place among its
 * siblings is its tier, which together with the food tag from RefreshTriggerInfo picks price,
 * power and piece out of GameInfo. A click enters BuyFood, which ends in Refuse when the money is
 * short, or else pays, adds the piece, raises the price and redraws the button. Awake must have
 * run first, as it takes the scene handles and connects the click.
 */
#include "game/feeding/BuyTrigger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/Haptics.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(BuyTrigger)

void BuyTrigger::Describe(engine::Fields& f) {
    f.Field("foodIcon", &BuyTrigger::foodIcon);
    f.Field("addNum", &BuyTrigger::addNum);
    f.Field("buyCost", &BuyTrigger::buyCost);
}

void BuyTrigger::Awake() {
    player = PlayerControl::Instance();
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    btnBuy = GetComponentInChildren<engine::Button>(true);
    if (engine::Button* button = btnBuy.Get())
        button->onClick.AddListener(this, &BuyTrigger::BuyFood);
    else
        engine::Log::Error("BuyTrigger: no Button on the trigger or below it to buy with", this);
}

void BuyTrigger::RefreshTriggerInfo(const std::string& icon, int add, int cost, FoodTag tag) {
    if (engine::Image* image = foodIcon.Get()) image->sprite = icon;
    if (engine::Text* text = addNum.Get()) text->SetText(std::to_string(add));
    if (engine::Text* text = buyCost.Get()) text->SetText(std::to_string(cost));
    // Set before the refresh, because CurrentPrice reads the cost list of curTag.
    curTag = tag;
    RefreshAffordable();
}

namespace {

// The plate the price sits on: the price's parent, unless that is the button itself.
engine::Image* PlateOf(engine::Text* cost, engine::GameObject* trigger) {
    if (!cost) return nullptr;
    engine::GameObject* parent = cost->gameObject()->parent();
    return parent && parent != trigger ? parent->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// Looks the price up afresh on each call, so a raised cost counts at once. Without GameInfo or a
// matching tier it gives 0, which any money from 0 up covers.
int BuyTrigger::CurrentPrice() const {
    const GameInfo* info = gameInfo.Get();
    const int t = gameObject()->siblingIndex();
    if (!info || t < 0) return 0;
    const std::vector<int> costs = info->GetCurTagCost(curTag);
    return static_cast<size_t>(t) < costs.size() ? costs[static_cast<size_t>(t)] : 0;
}

void BuyTrigger::RefreshAffordable() {
    engine::Text* cost = buyCost.Get();
    engine::Image* plate = PlateOf(cost, gameObject());
    // The normal colours are taken once, before the first dimming; taken later, they could be the
    // dim ones and the button would never look payable again.
    if (!looksCaptured_) {
        if (plate) plateColor_ = plate->color;
        if (cost) outlineColor_ = cost->outlineColor;
        looksCaptured_ = true;
    }
    affordable_ = GameData::PlayerMoney() >= CurrentPrice();
    if (plate) plate->color = affordable_ ? plateColor_ : kDimPlateColor;
    if (cost) cost->outlineColor = affordable_ ? outlineColor_ : kDimOutlineColor;
}

void BuyTrigger::Refuse() {
    SoundCues::Raise(SoundCue::Refuse);
    if (!transform()->isRect()) return;
    auto* rect = static_cast<engine::RectTransform*>(transform());
    // A press during a shake finds the button off its place, so restX_ is kept from the first
    // press and only read anew when no shake is running.
    if (shake_.isActive()) {
        shake_.Kill();
    } else {
        restX_ = rect->anchoredPosition().x;
    }
    // A few swings left and right, dying away, ending where the button rests. The tween belongs to this
    // component and ends with it, so the button's own transform outlives it.
    const float rest = restX_;
    shake_ = engine::Tween::Float(
        this, [] { return 0.0f; },
        [r = rect, rest](float t) {
            // The offset is 0 at t = 0 and fades with 1 - t: halfway through it stays within half
            // of kShakeWidth, and at t = 1 it is 0 again. Only x is driven; y is read back at each
            // step, so a vertical move made meanwhile survives.
            const float swing = std::sin(t * static_cast<float>(kShakeTurns) * 2.0f * engine::kPi);
            r->SetAnchoredPosition({rest + kShakeWidth * (1.0f - t) * swing, r->anchoredPosition().y});
        },
        1.0f, kShakeSeconds).SetEase(engine::Ease::Linear);
}

// Killing the tween stops it wherever the swing is, so x is put back by hand. restX_ holds the
// resting place only while a shake runs, hence the early return.
void BuyTrigger::OnDisable() {
    if (!shake_.isActive()) return;
    shake_.Kill();
    if (transform()->isRect()) {
        auto* rect = static_cast<engine::RectTransform*>(transform());
        rect->SetAnchoredPosition({restX_, rect->anchoredPosition().y});
    }
}

void BuyTrigger::BuyFood() {
    GameInfo* info = gameInfo.Get();
    PlayerControl* p = player.Get();
    if (!info || !p) {
        engine::Log::Error("BuyTrigger: the scene lacks GameInfo or PlayerControl; nothing bought", this);
        return;
    }
    const int t = gameObject()->siblingIndex();
    const FoodInfoSetting setting = info->GetCurInfo(curTag);
    const std::vector<int> costs = info->GetCurTagCost(curTag);
    const auto tier = static_cast<size_t>(t);
    // A negative t becomes a huge value in tier, but no list is indexed before this check has
    // passed.
    if (t < 0 || t >= FoodInfoSetting::kTierCount || tier >= costs.size() || tier >= setting.addPower.size() ||
        tier >= setting.foodObj.size()) {
        engine::Log::Error("BuyTrigger: button \"" + gameObject()->name() + "\" at place " + std::to_string(t) +
                               " names no tier of " + std::string(FoodTagName(curTag)),
                           this);
        return;
    }
    const int price = costs[tier];
    const int money = GameData::PlayerMoney();
    if (money < price) {
        Refuse();  // nothing is bought, but the press is answered
        return;
    }

    // Payment, piece, first-purchase flag and raised price are saved together or not at all.
    GameData::Transaction purchase;
    const int64_t left = static_cast<int64_t>(money) - price;  // a negative price must not wrap the money
    // With money at INT_MAX and a price of -10, left is ten above the int range and is clamped
    // back to INT_MAX.
    GameData::SetPlayerMoney(static_cast<int>(std::clamp<int64_t>(left, INT_MIN, INT_MAX)));
    const int power = setting.addPower[tier];
    GameData::AppendCurFood(power);
    p->CreatFood(setting.foodObj[tier], power);
    SoundCues::Raise(SoundCue::Purchase);
    Haptics::Feel(HapticCue::Purchase);
    if (GameEvent* events = gameEvent.Get()) events->OnMoneyChange.Invoke();
    if (GameData::HaveBuyFood() == 0) GameData::SetHaveBuyFood(1);
    info->AddCost(curTag, t);
    // Whatever must be saved as one purchase belongs between the declaration of purchase and this
    // call; what follows only updates the display.
    purchase.Commit();
    // The costs are fetched again because the local list is a copy made before AddCost.
    if (engine::Text* text = buyCost.Get()) text->SetText(std::to_string(info->GetCurTagCost(curTag)[tier]));
    // The money event fired before AddCost, so listeners judged this tier by its old price. With
    // 130 in hand and a price of 60 rising to 80, the 70 left covers 60 but not 80, and only this
    // second look dims it.
    RefreshAffordable();
    if (BuyPanel* panel = GetComponentInParent<BuyPanel>()) panel->ShowPowerPop(power);
}
