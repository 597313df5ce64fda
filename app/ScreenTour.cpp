/*
 * Drives one fixed playthrough with text commands and pauses, calling the visitor at points along
 * the way. The steps form a chain: each one starts from the state the previous one left, so an
 * object renamed, or a panel that opens later than its pause allows, stops the tour there. A
 * failed command, a visit that answers false or a wait that runs out ends Play with false.
 */
#include "app/ScreenTour.h"

#include "app/GameDriver.h"

namespace snack {

bool ScreenTour::Play(GameDriver& g, const Visit& visit) {
    // Enough money for a shop visit to show its tiers as buyable.
    if (!g.Do("prefs set PlayerMoney 300") || !g.Do("boot")) return false;
    g.Wait(0.5f);
    if (!visit("begin")) return false;

    if (!g.Do("click BeginPanel/SettingBtn")) return false;
    g.Wait(0.5f);
    if (!visit("settings") || !g.Do("click BeginPanel/SettingBtn/Content/BG/GDPRBtn")) return false;
    g.Wait(0.2f);
    if (!visit("privacy") || !g.Do("click BeginPanel/Privacy/Card/Info/CloseBtn")) return false;
    // The same button a second time, so the tour leaves the settings before it goes on to the
    // start panel.
    if (!g.Do("click BeginPanel/SettingBtn")) return false;
    g.Wait(0.5f);

    if (!g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.3f);
    if (!g.Do("walkto Shops/Orange")) return false;
    g.Wait(0.6f);
    if (!g.Active("GamingPanel/BuyPanel")) return g.Stuck("the orange shop did not open");
    if (!g.Do("click GamingPanel/BuyPanel/Tiers/Tier2") || !g.Do("click GamingPanel/BuyPanel/Tiers/Tier1")) return false;
    g.Wait(0.4f);
    if (!visit("shop") || !g.Do("click GamingPanel/BuyPanel/CloseBtn")) return false;
    g.Wait(0.3f);

    if (!g.Do("walkto StartLine") || !g.WaitActive("Canvas/TapHint", true, 3.0f))
        return g.Stuck("no countdown at the start line");
    // A few quick taps, so that the stop shows a countdown already under way and not yet over.
    for (int i = 0; i < 8; ++i) {
        if (!g.Do("tap 0.5 0.6")) return false;
        g.Wait(0.05f);
    }
    if (!visit("countdown")) return false;
    // Stops as soon as the hint goes away. After 200 taps the tour goes on anyway, and the wait
    // for the result below reports a race that never ends.
    for (int i = 0; i < 200 && g.Active("Canvas/TapHint"); ++i) {
        if (!g.Do("tap 0.5 0.6")) return false;
        g.Wait(0.1f);  // a player's pace, for a race of a first level's speed
    }
    g.Wait(2.5f);
    if (!visit("race")) return false;
    if (!g.WaitActive("GamingPanel/Complete", true, 60.0f)) return g.Stuck("the race did not end");
    g.Wait(1.3f);
    if (!visit("result") || !g.Do("click GamingPanel/Complete/BackBtn")) return false;
    g.Wait(1.5f);

    if (!g.Do("click GamingPanel/CompleteBtn")) return false;
    g.Wait(3.3f);
    if (!visit("level_complete") || !g.Do("click GameCompletePanel/NextBtn")) return false;
    if (!g.WaitActive("BeginPanel", true, 15.0f)) return g.Stuck("the next level did not load");

    // A full prize progress: the complete panel offers the prize first.
    if (!g.Do("prefs set PrizeProgressValue 100") || !g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.5f);
    if (!g.Do("click GamingPanel/CompleteBtn")) return false;
    g.Wait(2.9f);
    if (!g.Do("click GameCompletePanel/OpenPrizeBtn")) return false;
    g.Wait(0.6f);
    if (!visit("prize") || !g.Do("click PrizePanel/Card/CollectBtn")) return false;
    g.Wait(3.0f);
    if (!g.Do("click GameCompletePanel/NextBtn") || !g.WaitActive("BeginPanel", true, 15.0f))
        return g.Stuck("the next level did not load");

    // A third level, since the fail panel needs a run that has not been completed.
    if (!g.Do("click BeginPanel/StartPanel")) return false;
    g.Wait(0.5f);
    if (!g.Do("click GamingPanel/FailBtn")) return false;
    g.Wait(3.0f);
    if (!visit("fail") || !g.Do("click GameFailPanel/SkipBtn")) return false;
    if (!g.WaitActive("BeginPanel", true, 15.0f)) return g.Stuck("the next level did not load");

    if (!g.Do("click BeginPanel/ShopBtn")) return false;
    g.Wait(0.9f);
    return visit("store");
}

}  // namespace snack
