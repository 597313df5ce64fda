#include "app/Autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>


namespace snack {
namespace {

constexpr std::array<const char*, 5> kShops = {"Orange", "Meat", "Milk", "Chip", "Doughnut"};
constexpr int kShopsPerLevel = 5;  // every shop the money reaches, a different first one each level
constexpr int kBuysPerShop = 12;  // buys on until the money no longer reaches a size there
constexpr int kMaxCountdownTaps = 600;
constexpr float kBetweenTaps = 0.1f;  // about eight taps a second, as a keen player manages
constexpr float kRaceTimeout = 120.0f;
constexpr float kSceneTimeout = 15.0f;

}  // namespace

Autoplayer::Autoplayer(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : out_(out), game_(host, out, err, "autoplay") {}

Autoplayer::Ending Autoplayer::EndingFor(int index) {
    if (index % 4 == 3) return Ending::Fail;
    return index % 2 == 0 ? Ending::BaseReward : Ending::Multiplier;
}

bool Autoplayer::VisitsStoreBefore(int index) { return index % 3 == 2; }

int Autoplayer::Play(int levels) {
    if (!game_.Do("boot")) return 1;
    for (int i = 0; i < levels; ++i) {
        LevelLog log;
        if (!PlayLevel(i, log)) return game_.Quit() ? 0 : 1;  // a closed window ends the play, not a fault
        PrintLine(log);
    }
    return 0;
}

bool Autoplayer::PlayLevel(int index, LevelLog& log) {
    if (!game_.WaitActive("BeginPanel", true, kSceneTimeout)) return game_.Stuck("no begin panel");
    log.level = game_.LabelInt("BeginPanel/Level/Text");
    if (VisitsStoreBefore(index) && !VisitStore(log)) return false;
    if (!game_.Do("click BeginPanel/StartPanel")) return false;
    game_.Wait(0.3f);
    return Shop(log) && Race(log) && FinishLevel(index, log);
}

bool Autoplayer::VisitStore(LevelLog& log) {
    if (!game_.Do("click BeginPanel/ShopBtn") || !game_.WaitActive("StorePanel", true, 2.0f)) return game_.Stuck("no store");
    game_.Wait(0.7f);  // slid in
    const std::string money = "StorePanel/Money/AmountText";
    const int before = game_.LabelInt(money);
    const int price = game_.LabelInt("StorePanel/Main/BG/RandomUnlockBtn/UnlockPriceText");
    if (price > 0 && before >= price) {
        if (!game_.Do("click StorePanel/Main/BG/RandomUnlockBtn")) return false;
        game_.Wait(2.3f);  // the highlight slows down and lands on the won skin
        // A sub-page whose skins are all unlocked takes nothing.
        if (game_.LabelInt(money, before) == before - price) log.purchases.push_back({"RandomSkin", price});
    } else {
        const int amount = game_.LabelInt("StorePanel/Main/BG/AddMoneyRVBtn/AddMoneyAmountText");
        if (!game_.Do("click StorePanel/Main/BG/AddMoneyRVBtn")) return false;
        game_.Wait(1.8f);  // the coins fly first
        if (amount > 0 && game_.LabelInt(money, before) == before + amount)
            log.payouts.push_back({"store", amount});
    }
    if (!game_.Do("click StorePanel/Main/CloseBtn")) return false;
    if (!game_.WaitActive("BeginPanel", true, 3.0f)) return game_.Stuck("the store did not close");
    return true;
}

bool Autoplayer::Shop(LevelLog& log) {
    const std::string moneyLabel = "GamingPanel/CurMoney/Num";
    const int first = log.level - 1;  // a different first shop on each level, the cheapest on the first
    for (int visit = 0; visit < kShopsPerLevel; ++visit) {
        const std::string shop = kShops[static_cast<size_t>(first + visit) % kShops.size()];
        // Not worth the walk: a shop remembered as too dear, or money below every price seen so far.
        const int wallet = game_.LabelInt(moneyLabel);
        int cheapestSeen = 0;
        for (const auto& [name, price] : cheapest_)
            cheapestSeen = cheapestSeen == 0 ? price : std::min(cheapestSeen, price);
        if (cheapest_.count(shop) ? cheapest_[shop] > wallet : wallet < cheapestSeen) continue;
        if (!game_.Do("walkto Shops/" + shop)) return false;
        game_.Wait(0.5f);  // standing still opens the buy panel
        if (!game_.Active("GamingPanel/BuyPanel")) continue;
        for (int buy = 0; buy < kBuysPerShop; ++buy) {
            const int money = game_.LabelInt(moneyLabel);
            // The dearest tier the money pays for.
            int tier = 0, price = 0;
            for (int t = 3; t >= 1 && tier == 0; --t) {
                const std::string cost = "GamingPanel/BuyPanel/Tiers/Tier" + std::to_string(t) + "/Buy/Cost";
                const auto p = game_.LabelNumber(cost);
                if (game_.Active(cost) && p && *p <= money) tier = t, price = static_cast<int>(*p);
            }
            if (tier == 0) break;
            if (!game_.Do("click GamingPanel/BuyPanel/Tiers/Tier" + std::to_string(tier))) return false;
            if (game_.LabelInt(moneyLabel, money) != money - price) break;  // refused
            log.purchases.push_back({shop + std::to_string(tier), price});
        }
        if (const auto p = game_.LabelNumber("GamingPanel/BuyPanel/Tiers/Tier1/Buy/Cost"))
            cheapest_[shop] = static_cast<int>(*p);
        if (!game_.Do("click GamingPanel/BuyPanel/CloseBtn")) return false;
        game_.Wait(0.3f);
    }
    return true;
}

bool Autoplayer::Race(LevelLog& log) {
    if (!game_.Do("walkto StartLine")) return false;
    // Standing in the zone hands the character to the line, which counts down while taps add power.
    if (!game_.WaitActive("Canvas/TapHint", true, 3.0f)) return game_.Stuck("no countdown at the start line");
    for (int taps = 0; taps < kMaxCountdownTaps && game_.Active("Canvas/TapHint"); ++taps) {
        if (!game_.Do("tap 0.5 0.6")) return false;
        game_.Wait(kBetweenTaps);
    }
    if (!game_.WaitActive("GamingPanel/Complete", true, kRaceTimeout)) return game_.Stuck("the race did not end");
    game_.Wait(1.2f);  // the result panel slides in and counts up
    log.distance = game_.LabelDistance("GamingPanel/Complete/RunDistance");
    log.payouts.push_back({"run", game_.LabelInt("GamingPanel/Complete/GetMoney")});
    if (!game_.Do("click GamingPanel/Complete/BackBtn")) return false;
    game_.Wait(1.5f);  // the character glides back to the start
    return true;
}

bool Autoplayer::FinishLevel(int index, LevelLog& log) {
    const Ending ending = EndingFor(index);
    if (ending == Ending::Fail) {
        if (!game_.Do("click GamingPanel/FailBtn")) return false;
        game_.Wait(0.8f);  // Skip scales in from 0.4 s
        if (!game_.Do("click GameFailPanel/SkipBtn")) return false;
    } else {
        if (!game_.Do("click GamingPanel/CompleteBtn")) return false;
        game_.Wait(0.6f);
        if (game_.Active("GameCompletePanel/OpenPrizeBtn")) {
            // A full prize progress: the prize comes first, then the bar.
            game_.Wait(2.5f);
            if (!game_.Do("click GameCompletePanel/OpenPrizeBtn")) return false;
            game_.Wait(0.3f);
            if (!game_.Do("click PrizePanel/Card/CollectBtn")) return false;
        }
        game_.Wait(2.7f);  // the Next button scales in last
        if (ending == Ending::BaseReward) {
            const int amount = game_.LabelInt("GameCompletePanel/NextBtn/Text");
            if (!game_.Do("click GameCompletePanel/NextBtn")) return false;
            log.payouts.push_back({"reward", amount});
        } else {
            if (!game_.Do("click GameCompletePanel/MultipleRVBtn")) return false;
            // The needle has stopped: the button shows what it pays.
            log.payouts.push_back(
                {"reward", game_.LabelInt("GameCompletePanel/MultipleRVBtn/Text")});
        }
    }
    // Every way on loads the next scene, which opens its begin panel.
    if (!game_.WaitActive("BeginPanel", true, kSceneTimeout)) return game_.Stuck("the next level did not load");
    return true;
}

void Autoplayer::PrintLine(const LevelLog& log) {
    using json = nlohmann::ordered_json;
    json purchases = json::array(), payouts = json::array();
    for (const Record& p : log.purchases) purchases.push_back({{"item", p.item}, {"price", p.amount}});
    for (const Record& p : log.payouts) payouts.push_back({{"kind", p.item}, {"amount", p.amount}});
    json line = {{"level", log.level},
                 {"money", game_.LabelInt("BeginPanel/Money/Amount")},
                 {"distance", std::round(log.distance * 10.0) / 10.0},
                 {"purchases", purchases},
                 {"payouts", payouts}};
    out_ << line.dump() << "\n";
    out_.flush();
}

}  // namespace snack
