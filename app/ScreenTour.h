#pragma once
// ScreenTour: plays through every screen of the game with the finger, stopping at each one once it has
// settled: the begin panel, its settings open, the privacy page, a shop's buy panel, the countdown, the race, the result, the
// level complete, prize and fail panels and the skin store. The gallery takes a picture at each stop; the
// layout checks measure what is on screen there.
#include <array>
#include <functional>

namespace snack {

class GameDriver;

class ScreenTour {
public:
    // The stops, in the order they are reached.
    static constexpr std::array<const char*, 11> kScreens = {
        "begin", "settings", "privacy", "shop", "countdown", "race", "result", "level_complete", "prize", "fail", "store"};

    // Called at each stop with its name; false ends the tour.
    using Visit = std::function<bool(const char* screen)>;

    // Boots the game (best on a data folder of its own: it buys, wins and moves levels on) and plays to every
    // stop; false, with the reason on the driver's err, when the game got stuck or a visit said stop.
    static bool Play(GameDriver& game, const Visit& visit);
};

}  // namespace snack
