/*
 * Saves the game's screens as PNG files: Write readies the folder and keeps it in dir_, then the
 * tour calls back into Shot with each screen's name.
 */
#include "app/Gallery.h"

#include <ostream>
#include <system_error>

#include "app/ScreenTour.h"
#include "app/scenario/ScenarioHost.h"

namespace snack {

Gallery::Gallery(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err), game_(host, out, err, "gallery") {}

int Gallery::Write(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so what counts is
    // whether a folder stands there now.
    if (!std::filesystem::is_directory(dir, ec)) {
        err_ << "gallery: cannot make the folder " << dir.string() << "\n";
        return 1;
    }
    dir_ = dir;
    return PlayToPictures() ? 0 : 1;
}

bool Gallery::Shot(const char* name) {
    const std::filesystem::path file = dir_ / (std::string(name) + ".png");
    std::string error;
    // Stuck returns false either way, but writes the reason only while the game is not quitting.
    if (!host_.Screenshot(file, error)) return game_.Stuck("no picture of " + std::string(name) + ": " + error);
    out_ << file.string() << "\n";
    return true;
}

bool Gallery::PlayToPictures() {
    return ScreenTour::Play(game_, [this](const char* screen) { return Shot(screen); });
}

}  // namespace snack
