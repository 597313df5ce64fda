#pragma once
// Gallery: one picture of every screen, taken while playing through them with the finger: the begin
// panel, its settings open, a shop's buy panel, the countdown, the race, the result, the level complete,
// fail and prize panels and the skin store. For the README, reviews and checking the look at a glance.
#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/GameDriver.h"

namespace snack {

class ScenarioHost;

class Gallery {
public:
    // The pictures, DIR/NAME.png, in the order they are taken.
    static constexpr std::array<const char*, 11> kScreens = {
        "begin", "settings", "privacy", "shop", "countdown", "race", "result", "level_complete", "prize", "fail", "store"};

    Gallery(ScenarioHost& host, std::ostream& out, std::ostream& err);

    // Boots the game (best on a data folder of its own: it buys, wins and moves levels on) and writes
    // every picture into dir, printing each file's path; 0 when all were written.
    int Write(const std::filesystem::path& dir);

private:
    bool Shot(const char* name);
    bool PlayToPictures();

    ScenarioHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    GameDriver game_;
    std::filesystem::path dir_;
};

}  // namespace snack
