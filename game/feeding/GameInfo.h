#pragma once
// GameInfo: the scene's food settings, tuning values, shared templates and pools, the current run's
// counters, and the price ladder over the fifteen stored prices.
//
// Fields are scene data. Transforms are held as their objects (Ref<GameObject>), templates as Prefabs.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/feeding/FoodInfoSetting.h"
#include "game/state/FoodTag.h"
#include "game/state/Singleton_Mono.h"

class GameInfo : public Singleton_Mono<GameInfo> {
    ENGINE_COMPONENT(GameInfo)
public:
    static void Describe(engine::Fields& f);

    std::vector<FoodInfoSetting> setting;  // one record per food
    engine::Prefab speedShow;              // SpeedShow: the power label each runner gets
    engine::Ref<engine::GameObject> canvas;  // holds tap numbers and flying money
    float powerToSpeedValue = 0.0f;        // run speed per unit of power
    float powerToAnimaSpeedValue = 0.0f;   // run animation speed per unit of power
    float maxRunAnimaSpeed = 0.0f;
    float runTime = 0.0f;                  // seconds a run lasts
    engine::Ref<engine::GameObject> clickAnima;          // the tap hint of the countdown
    engine::Ref<engine::GameObject> clickNumAnimaPool;   // idle tap-number effects
    engine::Ref<engine::GameObject> creatMoneyPool;      // idle money pickups
    engine::Ref<engine::GameObject> gamingNpcPool;       // idle runners spawned during a run
    engine::Ref<engine::GameObject> startDistanceCheck;  // the start line: distance is measured from it
    engine::Ref<engine::GameObject> npcs;                // runners waiting at the start line
    engine::Prefab creatNpc;       // NPCCC: runner spawned during a run
    engine::Prefab clickNumAnima;  // ClickNumAnima: tap-number effect
    engine::Prefab creatMoney;     // CreatMoney: money pickup
    int creatMoneyDistance = 0;    // distance between money drops
    int creatMoneyNum = 0;         // money per drop
    int prizeProgressStep = 25;    // percent of the prize bar each completed level fills

    // Run-time state; each scene starts with it empty.
    float RunDistance() const { return runDistance_; }
    void SetRunDistance(float value) { runDistance_ = value; }
    int CurGetMoney() const { return curGetMoney_; }
    void SetCurGetMoney(int value) { curGetMoney_ = value; }
    // Adds to CurGetMoney, stopping at the 32-bit limits.
    void AddCurGetMoney(int amount);
    engine::GameObject* CurMoneyPos() const { return curMoneyPos_.Get(); }
    void SetCurMoneyPos(engine::GameObject* target) { curMoneyPos_ = target; }
    const std::vector<engine::Prefab>& AllFoods() const { return allFoods_; }
    void SetAllFoods(std::vector<engine::Prefab> foods) { allFoods_ = std::move(foods); }

    // Seeds the prices while no food was ever bought, then loads every template under "Prefabs/Food".
    void Start() override;

    // A copy of the first record for the tag; an empty record (tag 0, no lists) when there is none.
    FoodInfoSetting GetCurInfo(FoodTag tag) const;
    // Writes every record's starting prices into its food's price keys; later records win.
    // After the first purchase: every saved price below 1 is reset to its tier's starting price.
    void ResetUnusablePrices();
    void CostInfoInit();
    // Grows the price of one tier by its factor, rounding half to even and stopping at 2147483647.
    // Pairs outside the five foods and tiers 0..2 change nothing.
    void AddCost(FoodTag tag, int index);
    // A new list of the food's three stored prices in tier order; empty for a tag outside the five.
    std::vector<int> GetCurTagCost(FoodTag tag) const;
    // RunDistance for display: "523m", "12.3Km", "2.5Mm".
    std::string DistanceString() const;
    // The same text for any distance.
    static std::string DistanceString(float distance);

    // What a runner of this power runs at, the character and the computer runners alike: speed in units
    // per second and animator playback speed, each at least 0.1, and blend = the playback speed's share of
    // maxRunAnimaSpeed (0 when that is not above 0). In 32-bit floats, the power converted to float.
    struct RunSpeeds {
        float speed = 0.0f;
        float animaSpeed = 0.0f;
        float blend = 0.0f;
    };
    static constexpr float kMinRunSpeed = 0.1f;
    RunSpeeds RunSpeedsFor(int power) const;

private:
    float runDistance_ = 0.0f;
    int curGetMoney_ = 0;
    engine::Ref<engine::GameObject> curMoneyPos_;
    std::vector<engine::Prefab> allFoods_;
};
