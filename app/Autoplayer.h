#pragma once
// Autoplayer: a built-in player for demos and long runs. It plays levels the way a person does, through
// the same finger the scenarios use: from the begin panel it now and then visits the skin store, walks to
// food shops and buys what it can afford, walks to the start line, taps through the countdown, watches the
// race, takes the result and then completes the level (base reward or multiplier bar, the prize when one is
// offered) or fails it and skips on. Everything it knows it reads off the screen's labels.
//
// After each level it prints one JSON line:
//   {"level":1,"money":95,"distance":53.6,"purchases":[{"item":"Orange1","price":10}],
//    "payouts":[{"kind":"run","amount":50},{"kind":"reward","amount":20}]}
// level is the level just played (as the begin panel numbers it), money the stored money afterwards.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/GameDriver.h"

namespace snack {

class ScenarioHost;

class Autoplayer {
public:
    Autoplayer(ScenarioHost& host, std::ostream& out, std::ostream& err);

    // Boots the game and plays `levels` levels; 0 when all were played or the game was asked to quit, 1
    // when it got stuck.
    int Play(int levels);

    // How a level ends: every fourth level is failed and skipped, the others completed, alternating the
    // base reward and the multiplier bar; every third level starts with a visit to the store.
    enum class Ending { BaseReward, Multiplier, Fail };
    static Ending EndingFor(int index);
    static bool VisitsStoreBefore(int index);

private:
    struct Record {
        std::string item;
        int amount = 0;
    };
    struct LevelLog {
        int level = 0;
        double distance = 0;
        std::vector<Record> purchases;  // item, price
        std::vector<Record> payouts;    // kind, amount
    };

    bool PlayLevel(int index, LevelLog& log);
    bool VisitStore(LevelLog& log);
    bool Shop(LevelLog& log);
    bool Race(LevelLog& log);
    bool FinishLevel(int index, LevelLog& log);
    void PrintLine(const LevelLog& log);

    std::ostream& out_;
    GameDriver game_;
    std::map<std::string, int> cheapest_;  // shop -> its first tier's price when last seen
};

}  // namespace snack
