#pragma once
// GameDriver: plays the running game the way a person does, for the built-in player and the gallery. It
// acts only through the scenario runner's finger (taps, clicks on what is on screen, walks by drag) and
// reads only what the screen shows (which objects are up, what labels say).
#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"

namespace snack {

class ScenarioHost;

class GameDriver {
public:
    // `who` starts every line written on err ("autoplay").
    GameDriver(ScenarioHost& host, std::ostream& out, std::ostream& err, std::string who);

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
    int LabelInt(const std::string& path, int fallback = 0) const;
    // A distance label ("523m", "12.3Km", "2.5Mm") in metres.
    double LabelDistance(const std::string& path) const;
    // The window was closed (or --frames ran out): whatever drives the game should stop.
    bool Quit() const;
    // Writes "WHO: what" on err unless the game is quitting; returns false.
    bool Stuck(const std::string& what);

    ScenarioHost& host() { return host_; }

private:
    ScenarioHost& host_;
    std::ostream& err_;
    std::string who_;
    std::ostringstream runnerErr_;  // passed on unless the game is quitting
    ScenarioRunner runner_;
};

}  // namespace snack
