#pragma once
// Monkey: a random player for robustness runs (`--monkey FRAMES --seed S`). Frame after frame it presses,
// drags, taps and types at random, aiming a part of its taps at the controls on screen so that it gets
// through every screen, and after every frame it checks what must always hold:
//   - the stored money is never below 0, and the stored level never falls;
//   - nothing is logged as an error;
//   - every open panel is reachable (its object active and on screen) and closable: one of its ways on
//     (a close, back, start or continue control) is active, takes presses and is what a press at its
//     centre hits. Slides and flying coins may cover it for a moment, so a panel may go without for
//     kWayOutSeconds at a time, no longer.
// When the game ends (back at the begin panel) the monkey starts it again on the same data folder, as a
// player would. The first broken rule ends the run with "monkey: frame N: ..." on err and status 1; a run
// that keeps every rule prints one JSON line of what it did and saw and returns 0:
//   {"frames":100000,"seed":7,"starts":3,"level":41,"money":1210,
//    "actions":{"tap":..,"control":..,"hold":..,"drag":..,"key":..,"idle":..},
//    "panels":{"BeginPanel":812,...}}   (frames each panel was open)
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app/ProgramOptions.h"

namespace snack {

class GameRuntime;

class Monkey {
public:
    static constexpr float kWayOutSeconds = 5.0f;

    // options: the game to start (assets, data folder, size); its seed also seeds the monkey.
    Monkey(const ProgramOptions& options, std::ostream& out, std::ostream& err);
    ~Monkey();

    int Run(int frames);

private:
    struct Action;
    class ErrorLog;

    bool Start();
    void NextAction();
    void PlayActionFrame();
    // Checks every rule after frame_; false with the broken one on err.
    bool Check();
    bool CheckPanels();
    bool Broken(const std::string& what);
    float Uniform(float lo, float hi);
    int Between(int lo, int hi);

    ProgramOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::mt19937 random_;
    std::unique_ptr<ErrorLog> errors_;
    std::unique_ptr<GameRuntime> game_;
    std::unique_ptr<Action> action_;
    int frame_ = 0;
    int starts_ = 0;
    int highestLevel_ = 0;
    std::map<std::string, int> lastWayOut_;  // open panel -> the last frame it had a way on (or opened)
    std::map<std::string, int> panelFrames_;
    std::map<std::string, int> actionCounts_;
};

}  // namespace snack
