#pragma once
// GameData: the game's whole save, read from and written to the preferences store on every access.
// Nothing is cached here, so two readers always see the latest write. Every key below, with its
// default, is the save format: changing a name or a default breaks existing saves. Money, the level,
// counts, power, prize progress and the chosen skin have ranges (RangeOf); a saved value outside one is
// never used.
//
//   key                  kind    default   property
//   "GameLevel"          int     0         CurGameLevel
//   "PlayerClickCount"   int     0         PlayerClickCount
//   "HaveBuyFood"        int     0         HaveBuyFood (non-zero once any food was bought)
//   "CurFoods"           string  ""        CurFoods ("3.3.12.": one power value and a "." per piece)
//   "PlayerMoney"        int     10        PlayerMoney
//   "PlayerRunPowerDate" int     0         PlayerRunPowerDate
//   "PrizeProgressValue" int     0         PrizeProgressValue
//   "PlayerPower"        int     1         PlayerPower
//   "Orange1".."Doughnut3" int   0         Orange1 .. Doughnut3 (price of each food's tier)
//   "CurSelectSkinIndex" int     0         CurSelectSkinIndex
//   "VibrateIsOn"        int     1         VibrateIsOn (on exactly when the stored value is 1)
//   "SoundIsOn"          int     1         SoundIsOn (the same)
//   "Skin<N>"            int     0         UnlockSkin / IsUnlock (skin 0 always counts as unlocked)
//   "HintsDone"          int     0         HintsDone (one bit per first-run hint the player has done)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PreferencesBatch.h"
#include "game/state/FoodTag.h"

class GameData {
public:
    GameData() = delete;

    // Writes that belong together (a purchase, a payout, a reward, an unlock) go inside one
    // transaction, so a process killed at any moment keeps all of them or none:
    //
    //     GameData::Transaction purchase;
    //     GameData::SetPlayerMoney(...);  GameData::AppendCurFood(...);  ...
    //     purchase.Commit();
    //
    // Reads inside already see the new values. Leaving the scope without Commit (an early return, an
    // exception) undoes the writes. Transactions nest; only the outermost Commit reaches the disk.
    using Transaction = engine::PreferencesBatch;

    // Levels per stage of the begin panel's level bar.
    static inline int MaxGameLevel = 5;

    static int CurGameLevel();
    static void SetCurGameLevel(int value);
    static int PlayerClickCount();
    static void SetPlayerClickCount(int value);
    static int HaveBuyFood();
    static void SetHaveBuyFood(int value);
    static std::string CurFoods();
    static void SetCurFoods(std::string_view value);
    static int PlayerMoney();
    static void SetPlayerMoney(int value);
    static int PlayerRunPowerDate();
    static void SetPlayerRunPowerDate(int value);
    static int PrizeProgressValue();
    static void SetPrizeProgressValue(int value);
    static int PlayerPower();
    static void SetPlayerPower(int value);
    static int CurSelectSkinIndex();
    static void SetCurSelectSkinIndex(int value);
    static bool VibrateIsOn();
    static void SetVibrateIsOn(bool on);
    static bool SoundIsOn();
    static void SetSoundIsOn(bool on);
    static int HintsDone();
    static void SetHintsDone(int bits);

    // Prices, one key per food and tier.
    static int Orange1();
    static void SetOrange1(int value);
    static int Orange2();
    static void SetOrange2(int value);
    static int Orange3();
    static void SetOrange3(int value);
    static int Meat1();
    static void SetMeat1(int value);
    static int Meat2();
    static void SetMeat2(int value);
    static int Meat3();
    static void SetMeat3(int value);
    static int Milk1();
    static void SetMilk1(int value);
    static int Milk2();
    static void SetMilk2(int value);
    static int Milk3();
    static void SetMilk3(int value);
    static int Chip1();
    static void SetChip1(int value);
    static int Chip2();
    static void SetChip2(int value);
    static int Chip3();
    static void SetChip3(int value);
    static int Doughnut1();
    static void SetDoughnut1(int value);
    static int Doughnut2();
    static void SetDoughnut2(int value);
    static int Doughnut3();
    static void SetDoughnut3(int value);

    // The same price keys by food and tier index (0 is tier 1). The key is the food's name followed by
    // tier + 1 ("Meat2"); empty for a tag or tier outside the fifteen.
    static std::string FoodCostKey(FoodTag tag, int tier);
    // 0, with an error log, for a pair outside the fifteen.
    static int FoodCost(FoodTag tag, int tier);
    // Refused, with an error log, for a pair outside the fifteen.
    static void SetFoodCost(FoodTag tag, int tier, int value);

    static void UnlockSkin(int index);
    static bool IsUnlock(int index);

    // The value the game reads for a key of the save format that the store does not hold (tools that
    // inspect the store use it); nothing for keys outside the save format.
    struct KeyDefault {
        bool isInt = true;
        int intValue = 0;
        std::string stringValue;
    };
    static std::optional<KeyDefault> DefaultOf(std::string_view key);
    // Whether the store holds the key (of either kind).
    static bool IsSaved(std::string_view key);
    // The values the game uses for an integer key ("PlayerMoney": 0 to INT_MAX); a saved value outside
    // reads as the nearest one inside. Nothing for keys that take any value.
    static std::optional<std::pair<int, int>> RangeOf(std::string_view key);
    // Warns once about every saved key of the save format whose value the game does not use: the other
    // kind of value than the game reads ("PlayerMoney" as text), which reads as the key's default, or a
    // number outside the key's range, which reads as the nearest value inside.
    static void WarnAboutUnusableValues();

    // Forgets the whole save at once (every key of the store, settings included): the next read of any
    // key gives its default, as on a fresh install.
    static void EraseAll();

    // Sums that stop at 0 and at the 32-bit limit instead of wrapping round.
    static void AddPlayerMoney(int amount);
    static void AddPlayerClickCount(int amount);

    // "CurFoods": appends one piece's power value and its ".".
    static void AppendCurFood(int addPower);
    // The stored pieces' power values, oldest first.
    static std::vector<int> CurFoodValues();
    // Splits a "CurFoods" text at every "."; empty pieces are skipped, and so is (with a warning) any
    // piece that is not a decimal 32-bit integer. Stops once maxCount values are read.
    static std::vector<int> ParseCurFoods(std::string_view text, size_t maxCount = SIZE_MAX);
    // The most food pieces a scene start restores: far more than a player can buy (every price grows
    // by at least a third per purchase), few enough that a damaged save cannot exhaust the memory.
    static constexpr int kMaxRestoredFoods = 5000;
};
