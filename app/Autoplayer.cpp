#include "app/Autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/scenario/ScenarioHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace snack {
namespace {

constexpr std::array<const char*, 5> kShops = {"Orange", "Meat", "Milk", "Chip", "Doughnut"};
constexpr int kShopsPerLevel = 2;
constexpr int kBuysPerShop = 3;
constexpr int kMaxCountdownTaps = 600;
constexpr float kBetweenTaps = 0.1f;  // about eight taps a second, as a keen player manages
constexpr float kRaceTimeout = 120.0f;
constexpr float kSceneTimeout = 15.0f;

// "<sprite=0>53.6m" -> "53.6m": what a player reads.
std::string WithoutTags(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) plain += c;
    }
    return plain;
}

}  // namespace

Autoplayer::Autoplayer(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err), runner_(host, out, runnerErr_) {}

Autoplayer::Ending Autoplayer::EndingFor(int index) {
    if (index % 4 == 3) return Ending::Fail;
    return index % 2 == 0 ? Ending::BaseReward : Ending::Multiplier;
}

bool Autoplayer::VisitsStoreBefore(int index) { return index % 3 == 2; }

int Autoplayer::Play(int levels) {
    if (!Do("boot")) return 1;
    for (int i = 0; i < levels; ++i) {
        LevelLog log;
        if (!PlayLevel(i, log)) return Quit() ? 0 : 1;  // a closed window ends the play, not a fault
        PrintLine(log);
    }
    return 0;
}

bool Autoplayer::PlayLevel(int index, LevelLog& log) {
    if (!WaitActive("BeginPanel", true, kSceneTimeout)) return Stuck("no begin panel");
    log.level = static_cast<int>(LabelNumber("BeginPanel/Level/Text").value_or(0));
    if (VisitsStoreBefore(index) && !VisitStore(log)) return false;
    if (!Do("click BeginPanel/StartPanel")) return false;
    Wait(0.3f);
    return Shop(log) && Race(log) && FinishLevel(index, log);
}

bool Autoplayer::VisitStore(LevelLog& log) {
    if (!Do("click BeginPanel/ShopBtn") || !WaitActive("StorePanel", true, 2.0f)) return Stuck("no store");
    Wait(0.7f);  // slid in
    const std::string money = "StorePanel/Money/AmountText";
    const int before = static_cast<int>(LabelNumber(money).value_or(0));
    const int price = static_cast<int>(LabelNumber("StorePanel/Main/BG/RandomUnlockBtn/UnlockPriceText").value_or(0));
    if (price > 0 && before >= price) {
        if (!Do("click StorePanel/Main/BG/RandomUnlockBtn")) return false;
        Wait(2.3f);  // the highlight slows down and lands on the won skin
        // A sub-page whose skins are all unlocked takes nothing.
        if (LabelNumber(money).value_or(before) == before - price) log.purchases.push_back({"RandomSkin", price});
    } else {
        const int amount = static_cast<int>(LabelNumber("StorePanel/Main/BG/AddMoneyRVBtn/AddMoneyAmountText").value_or(0));
        if (!Do("click StorePanel/Main/BG/AddMoneyRVBtn")) return false;
        Wait(1.8f);  // the coins fly first
        if (amount > 0 && LabelNumber(money).value_or(before) == before + amount)
            log.payouts.push_back({"store", amount});
    }
    if (!Do("click StorePanel/Main/CloseBtn")) return false;
    if (!WaitActive("BeginPanel", true, 3.0f)) return Stuck("the store did not close");
    return true;
}

bool Autoplayer::Shop(LevelLog& log) {
    const std::string moneyLabel = "GamingPanel/CurMoney/Num";
    const int first = log.level - 1;  // a different first shop on each level, the cheapest on the first
    for (int visit = 0; visit < kShopsPerLevel; ++visit) {
        const std::string shop = kShops[static_cast<size_t>(first + visit) % kShops.size()];
        // Not worth the walk: a shop remembered as too dear, or money below every price seen so far.
        const int wallet = static_cast<int>(LabelNumber(moneyLabel).value_or(0));
        int cheapestSeen = 0;
        for (const auto& [name, price] : cheapest_)
            cheapestSeen = cheapestSeen == 0 ? price : std::min(cheapestSeen, price);
        if (cheapest_.count(shop) ? cheapest_[shop] > wallet : wallet < cheapestSeen) continue;
        if (!Do("walkto Shops/" + shop)) return false;
        Wait(0.5f);  // standing still opens the buy panel
        if (!Active("GamingPanel/BuyPanel")) continue;
        for (int buy = 0; buy < kBuysPerShop; ++buy) {
            const int money = static_cast<int>(LabelNumber(moneyLabel).value_or(0));
            // The dearest tier the money pays for.
            int tier = 0, price = 0;
            for (int t = 3; t >= 1 && tier == 0; --t) {
                const std::string cost = "GamingPanel/BuyPanel/Tiers/Tier" + std::to_string(t) + "/Buy/Cost";
                const auto p = LabelNumber(cost);
                if (Active(cost) && p && *p <= money) tier = t, price = static_cast<int>(*p);
            }
            if (tier == 0) break;
            if (!Do("click GamingPanel/BuyPanel/Tiers/Tier" + std::to_string(tier))) return false;
            if (LabelNumber(moneyLabel).value_or(money) != money - price) break;  // refused
            log.purchases.push_back({shop + std::to_string(tier), price});
        }
        if (const auto p = LabelNumber("GamingPanel/BuyPanel/Tiers/Tier1/Buy/Cost")) cheapest_[shop] = static_cast<int>(*p);
        if (!Do("click GamingPanel/BuyPanel/CloseBtn")) return false;
        Wait(0.3f);
    }
    return true;
}

bool Autoplayer::Race(LevelLog& log) {
    if (!Do("walkto StartLine")) return false;
    // Standing in the zone hands the character to the line, which counts down while taps add power.
    if (!WaitActive("Canvas/TapHint", true, 3.0f)) return Stuck("no countdown at the start line");
    for (int taps = 0; taps < kMaxCountdownTaps && Active("Canvas/TapHint"); ++taps) {
        if (!Do("tap 0.5 0.6")) return false;
        Wait(kBetweenTaps);
    }
    if (!WaitActive("GamingPanel/Complete", true, kRaceTimeout)) return Stuck("the race did not end");
    Wait(1.2f);  // the result panel slides in and counts up
    log.distance = LabelDistance("GamingPanel/Complete/RunDistance");
    log.payouts.push_back({"run", static_cast<int>(LabelNumber("GamingPanel/Complete/GetMoney").value_or(0))});
    if (!Do("click GamingPanel/Complete/BackBtn")) return false;
    Wait(1.5f);  // the character glides back to the start
    return true;
}

bool Autoplayer::FinishLevel(int index, LevelLog& log) {
    const Ending ending = EndingFor(index);
    if (ending == Ending::Fail) {
        if (!Do("click GamingPanel/FailBtn")) return false;
        Wait(0.8f);  // Skip scales in from 0.4 s
        if (!Do("click GameFailPanel/SkipBtn")) return false;
    } else {
        if (!Do("click GamingPanel/CompleteBtn")) return false;
        Wait(0.6f);
        if (Active("GameCompletePanel/OpenPrizeBtn")) {
            // A full prize progress: the prize comes first, then the bar.
            Wait(2.5f);
            if (!Do("click GameCompletePanel/OpenPrizeBtn")) return false;
            Wait(0.3f);
            if (!Do("click PrizePanel/Card/CollectBtn")) return false;
        }
        Wait(2.7f);  // the Next button scales in last
        if (ending == Ending::BaseReward) {
            const int amount = static_cast<int>(LabelNumber("GameCompletePanel/NextBtn/Text").value_or(0));
            if (!Do("click GameCompletePanel/NextBtn")) return false;
            log.payouts.push_back({"reward", amount});
        } else {
            if (!Do("click GameCompletePanel/MultipleRVBtn")) return false;
            // The needle has stopped: the button shows what it pays.
            log.payouts.push_back(
                {"reward", static_cast<int>(LabelNumber("GameCompletePanel/MultipleRVBtn/Text").value_or(0))});
        }
    }
    // Every way on loads the next scene, which opens its begin panel.
    if (!WaitActive("BeginPanel", true, kSceneTimeout)) return Stuck("the next level did not load");
    return true;
}

void Autoplayer::PrintLine(const LevelLog& log) {
    using json = nlohmann::ordered_json;
    json purchases = json::array(), payouts = json::array();
    for (const Record& p : log.purchases) purchases.push_back({{"item", p.item}, {"price", p.amount}});
    for (const Record& p : log.payouts) payouts.push_back({{"kind", p.item}, {"amount", p.amount}});
    json line = {{"level", log.level},
                 {"money", static_cast<int>(LabelNumber("BeginPanel/Money/Amount").value_or(0))},
                 {"distance", std::round(log.distance * 10.0) / 10.0},
                 {"purchases", purchases},
                 {"payouts", payouts}};
    out_ << line.dump() << "\n";
    out_.flush();
}

bool Autoplayer::Do(const std::string& command) {
    if (Quit()) return false;
    const bool done = runner_.RunText(command) == 0;
    if (!done && !Quit()) err_ << "autoplay: " << runnerErr_.str();
    runnerErr_.str("");
    return done;
}

void Autoplayer::Wait(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / ScenarioRunner::kFrame));
    for (int i = 0; i < frames && !Quit(); ++i) host_.StepFrame();
}

bool Autoplayer::Quit() const {
    const engine::Engine* e = engine::Engine::TryGet();
    return e && e->quitRequested;
}

bool Autoplayer::WaitActive(const std::string& path, bool active, float timeout) {
    const int frames = static_cast<int>(std::lround(timeout / ScenarioRunner::kFrame));
    for (int i = 0; i < frames && !Quit(); ++i) {
        if (Active(path) == active) return true;
        host_.StepFrame();
    }
    return Active(path) == active;
}

bool Autoplayer::Active(const std::string& path) const {
    const engine::GameObject* o = ScenarioRunner::FindPath(path);
    return o && o->activeInHierarchy();
}

std::string Autoplayer::Label(const std::string& path) const {
    engine::GameObject* o = ScenarioRunner::FindPath(path);
    engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? WithoutTags(text->text()) : std::string();
}

std::optional<double> Autoplayer::LabelNumber(const std::string& path) const {
    const std::string text = Label(path);
    const size_t at = text.find_first_of("0123456789");
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(text.c_str() + at, nullptr);
}

double Autoplayer::LabelDistance(const std::string& path) const {
    const double number = LabelNumber(path).value_or(0);
    const std::string text = Label(path);
    if (text.find("Mm") != std::string::npos) return number * 1e6;
    if (text.find("Km") != std::string::npos) return number * 1e3;
    return number;
}

bool Autoplayer::Stuck(const std::string& what) {
    if (Quit()) return false;
    err_ << "autoplay: " << what << "\n";
    err_.flush();
    return false;
}

}  // namespace snack
