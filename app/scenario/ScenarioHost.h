#pragma once
// What the scenario runner needs from the program it drives: booting, fixed frames, the input path a
// player uses, the preferences store and pictures. The real game and test fixtures both implement it.
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {
class InputState;
class IPreferences;
}  // namespace engine

namespace snack {

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    // Loads build index 0 and runs its first frame. False (with an error log) when that fails.
    virtual bool Boot() = 0;
    // Advances the game by one frame of 1/60 s.
    virtual void StepFrame() = 0;
    virtual engine::InputState& input() = 0;
    virtual engine::IPreferences& Prefs() = 0;
    // What the game reads for a key the store does not hold, as text ("10"), if the key is the game's.
    virtual std::optional<std::string> PrefDefault(const std::string& /*key*/) const { return std::nullopt; }
    virtual glm::ivec2 screenSize() const = 0;
    // The window losing (false) or getting back (true) its focus; the game pauses while it is away.
    virtual void SetFocus(bool /*focused*/) {}
    // The game asked to end (back at its first screen); the program then exits with status 0.
    virtual bool quitRequested() const { return false; }
    // Renders the current frame to a PNG; false with a reason when it cannot.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace snack
