#include "app/Gallery.h"

#include <ostream>
#include <system_error>

#include "app/scenario/ScenarioHost.h"

namespace snack {

Gallery::Gallery(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err), game_(host, out, err, "gallery") {}

int Gallery::Write(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        err_ << "gallery: cannot make the folder " << dir.string() << "\n";
        return 1;
    }
    dir_ = dir;
    return PlayToPictures() ? 0 : 1;
}

bool Gallery::Shot(const char* name) {
    const std::filesystem::path file = dir_ / (std::string(name) + ".png");
    std::string error;
    if (!host_.Screenshot(file, error)) return game_.Stuck("no picture of " + std::string(name) + ": " + error);
    out_ << file.string() << "\n";
    return true;
}

bool Gallery::PlayToPictures() {
    GameDriver& g = game_;
    // Enough money for a shop visit to show its tiers as buyable.
    if (!g.Do("prefs set PlayerMoney 300") || !g.Do("boot")) return false;
    g.Wait(0.5f);
    if (!Shot("begin")) return false;

    if (!g.Do("click BeginPanel/SettingBtn")) return false;
    g.Wait(0.5f);
    if (!Shot("settings") || !g.Do("click BeginPanel/SettingBtn/Content/BG/GDPRBtn")) return false;
    g.Wait(0.2f);
    if (!Shot("privacy") || !g.Do("click BeginPanel/Privacy/Card/Info/CloseBtn")) return false;
    if (!g.Do("click BeginPanel/SettingBtn")) return false;
    g.Wait(0.5f);

    if (!g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.3f);
    if (!g.Do("walkto Shops/Orange")) return false;
    g.Wait(0.6f);
    if (!g.Active("GamingPanel/BuyPanel")) return g.Stuck("the orange shop did not open");
    if (!g.Do("click GamingPanel/BuyPanel/Tiers/Tier2") || !g.Do("click GamingPanel/BuyPanel/Tiers/Tier1")) return false;
    g.Wait(0.4f);
    if (!Shot("shop") || !g.Do("click GamingPanel/BuyPanel/CloseBtn")) return false;
    g.Wait(0.3f);

    if (!g.Do("walkto StartLine") || !g.WaitActive("Canvas/TapHint", true, 3.0f))
        return g.Stuck("no countdown at the start line");
    for (int i = 0; i < 8; ++i) {
        if (!g.Do("tap 0.5 0.6")) return false;
        g.Wait(0.05f);
    }
    if (!Shot("countdown")) return false;
    for (int i = 0; i < 200 && g.Active("Canvas/TapHint"); ++i) {
        if (!g.Do("tap 0.5 0.6")) return false;
        g.Wait(0.1f);  // a player's pace, for a race of a first level's speed
    }
    g.Wait(2.5f);
    if (!Shot("race")) return false;
    if (!g.WaitActive("GamingPanel/Complete", true, 60.0f)) return g.Stuck("the race did not end");
    g.Wait(1.3f);
    if (!Shot("result") || !g.Do("click GamingPanel/Complete/BackBtn")) return false;
    g.Wait(1.5f);

    if (!g.Do("click GamingPanel/CompleteBtn")) return false;
    g.Wait(3.3f);
    if (!Shot("level_complete") || !g.Do("click GameCompletePanel/NextBtn")) return false;
    if (!g.WaitActive("BeginPanel", true, 15.0f)) return g.Stuck("the next level did not load");

    // A full prize progress: the complete panel offers the prize first.
    if (!g.Do("prefs set PrizeProgressValue 100") || !g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.5f);
    if (!g.Do("click GamingPanel/CompleteBtn")) return false;
    g.Wait(2.9f);
    if (!g.Do("click GameCompletePanel/OpenPrizeBtn")) return false;
    g.Wait(0.6f);
    if (!Shot("prize") || !g.Do("click PrizePanel/Card/CollectBtn")) return false;
    g.Wait(3.0f);
    if (!g.Do("click GameCompletePanel/NextBtn") || !g.WaitActive("BeginPanel", true, 15.0f))
        return g.Stuck("the next level did not load");

    if (!g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.5f);
    if (!g.Do("click GamingPanel/FailBtn")) return false;
    g.Wait(3.0f);
    if (!Shot("fail") || !g.Do("click GameFailPanel/SkipBtn")) return false;
    if (!g.WaitActive("BeginPanel", true, 15.0f)) return g.Stuck("the next level did not load");

    if (!g.Do("click BeginPanel/ShopBtn")) return false;
    g.Wait(0.9f);
    return Shot("store");
}

}  // namespace snack
