/*
 * Turns a player's actions into scenario commands and frame steps, and reads the outcome back from
 * the scene's objects. Do runs one command through the runner and passes on its complaint; Wait
 * and WaitActive step the host frame by frame. The label readers build on one another, from plain
 * text to a number to an integer or metres. Once Quit is true, commands are refused, waits stop
 * stepping and Stuck is silent, so callers unwind quietly.
 */
#include "app/GameDriver.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "app/scenario/ScenarioHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace snack {
namespace {

// "<sprite=0>53.6m" -> "53.6m": what a player reads.
std::string WithoutTags(const std::string& text) {
    // A '<' that is never closed drops the rest of the text.
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) plain += c;
    }
    return plain;
}

}  // namespace

// The runner is handed runnerErr_ here, so that member must stay declared before runner_.
GameDriver::GameDriver(ScenarioHost& host, std::ostream& out, std::ostream& err, std::string who)
    : host_(host), err_(err), who_(std::move(who)), runner_(host, out, runnerErr_) {}

bool GameDriver::Do(const std::string& command) {
    if (Quit()) return false;
    const bool done = runner_.RunText(command) == 0;
    if (!done && !Quit()) err_ << who_ << ": " << runnerErr_.str();
    // Emptied after every command, or the next failure would repeat this one's text.
    runnerErr_.str("");
    return done;
}

void GameDriver::Wait(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / ScenarioRunner::kFrame));
    for (int i = 0; i < frames && !Quit(); ++i) host_.StepFrame();
}

bool GameDriver::WaitActive(const std::string& path, bool active, float timeout) {
    const int frames = static_cast<int>(std::lround(timeout / ScenarioRunner::kFrame));
    for (int i = 0; i < frames && !Quit(); ++i) {
        if (Active(path) == active) return true;
        host_.StepFrame();
    }
    // The loop tests before it steps, so the last frame's result is still unchecked here.
    return Active(path) == active;
}

bool GameDriver::Active(const std::string& path) const {
    const engine::GameObject* o = ScenarioRunner::FindPath(path);
    return o && o->activeInHierarchy();
}

std::string GameDriver::Label(const std::string& path) const {
    engine::GameObject* o = ScenarioRunner::FindPath(path);
    engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? WithoutTags(text->text()) : std::string();
}

std::optional<double> GameDriver::LabelNumber(const std::string& path) const {
    const std::string text = Label(path);
    const size_t at = text.find_first_of("0123456789");
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(text.c_str() + at, nullptr);
}

int GameDriver::LabelInt(const std::string& path, int fallback) const {
    const auto n = LabelNumber(path);
    // Rounds to the nearest: "53.6m" gives 54.
    return n ? static_cast<int>(std::lround(*n)) : fallback;
}

double GameDriver::LabelDistance(const std::string& path) const {
    const double number = LabelNumber(path).value_or(0);
    const std::string text = Label(path);
    if (text.find("Mm") != std::string::npos) return number * 1e6;
    if (text.find("Km") != std::string::npos) return number * 1e3;
    return number;
}

bool GameDriver::Quit() const {
    // Before boot there may be no engine; that counts as not quitting, so Do can still run "boot".
    const engine::Engine* e = engine::Engine::TryGet();
    return e && e->quitRequested;
}

bool GameDriver::Stuck(const std::string& what) {
    if (Quit()) return false;
    err_ << who_ << ": " << what << "\n";
    err_.flush();
    return false;
}

}  // namespace snack
