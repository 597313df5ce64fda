#pragma once
// Runs a parsed scenario against a host: drives input like a finger, waits in fixed frames, checks
// expectations. A failed expect or walkto stops the run with exit status 1 and "line N: ..."; a script
// that does not parse gives 2.
#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/scenario/ScenarioScript.h"

namespace engine {
class GameObject;
class ScriptedInput;
}  // namespace engine

namespace snack {

class ScenarioHost;

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    // Parses and runs; returns the exit status (0 passed, 1 failed, 2 does not parse).
    int RunText(const std::string& script);
    int Run(const ParseResult& script);

    // Every PATH is looked up under the canvas root first, then from the scene's root objects. A step
    // "NAME[k]" picks the k-th (from 0) of the objects with that name at that level, so copies that share
    // a name (the walls of the track, their bricks) can be told apart.
    static engine::GameObject* FindPath(const std::string& path);

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kWalkTimeout = 20.0f;

private:
    bool Execute(const Command& c);
    engine::ScriptedInput& Finger();
    bool Fail(const Command& c, const std::string& message);
    void Frames(float seconds);
    glm::vec2 ToPixels(float vx, float vy) const;

    // The finger, key and focus commands: each steps the frames it takes.
    bool Touch(const Command& c);
    bool ClickPath(const Command& c);
    bool WalkTo(const Command& c);
    bool ExpectObject(const Command& c);
    bool ExpectText(const Command& c);
    bool ExpectPrefs(const Command& c);
    bool ExpectActive(const Command& c);
    void PrintPrefs();
    void PrintObject(const Command& c);
    void PrintText(const Command& c);

    ScenarioHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::ScriptedInput> finger_;  // the one pointer a player has
    bool booted_ = false;
    glm::vec2 pointer_{0.0f};
};

}  // namespace snack
