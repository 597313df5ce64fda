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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/ScenarioRunner.h"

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

    // One scenario command ("click BeginPanel/StartPanel"); false, with the reason on err, when it fails.
    bool Do(const std::string& command);
    void Wait(float seconds);
    // Steps frames until the object at path is active (or inactive); false after `timeout` seconds.
    bool WaitActive(const std::string& path, bool active, float timeout);
    bool Active(const std::string& path) const;
    // The label's text without its rich-text tags, "" when there is no such label.
    std::string Label(const std::string& path) const;
    // The first number written in the label, such as 50 in "<sprite=0>50" or 53.6 in "53.6m".
    std::optional<double> LabelNumber(const std::string& path) const;
    // A distance label ("523m", "12.3Km", "2.5Mm") in metres.
    double LabelDistance(const std::string& path) const;
    // The window was closed (or --frames ran out): the play ends.
    bool Quit() const;
    bool Stuck(const std::string& what);

    ScenarioHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    std::ostringstream runnerErr_;  // passed on unless the play was ended
    ScenarioRunner runner_;
    std::map<std::string, int> cheapest_;  // shop -> its first tier's price when last seen
};

}  // namespace snack
