#pragma once
// Gallery: one picture of every screen, taken at each stop of the screen tour (ScreenTour.h). For the
// README, reviews and checking the look at a glance.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/GameDriver.h"
#include "app/ScreenTour.h"

namespace snack {

class ScenarioHost;

class Gallery {
public:
    // The pictures, DIR/NAME.png, in the order they are taken.
    static constexpr auto kScreens = ScreenTour::kScreens;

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
