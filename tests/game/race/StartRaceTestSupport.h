#pragma once
// The feeding scene plus what starts a race: the start-line zone around the character's spot (its
// countdown display first, a hidden world label on it, a fill image on a HUD canvas), a tap hint, start
// runners under "Npcs", an idle-runner pool and the spawner. Foods carry a hidden trail; the race runner
// template ("Prefabs/Runner") is stored inactive, with three outfits, three food groups, an effect and a
// label anchor.
#include <string>

#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/ui/WorldText.h"
#include "game/race/GamingCreatNpc.h"
#include "game/race/NPCCC.h"
#include "game/race/StartCheck.h"
#include "tests/game/feeding/FeedingTestSupport.h"

namespace race_test {

using feeding_test::kFrame;
using feeding_test::kStep;

// A runner's object tree; `root` is the path of the runner's object in its file.
inline std::string RunnerJson(const std::string& name, const std::string& root, bool startNpc, bool active,
                              const std::string& position = "[0, 0, 0]") {
    const std::string p = root.empty() ? "" : root + "/";
    std::string outfits;
    for (int i = 0; i < 3; ++i)
        outfits += std::string(i ? "," : "") + R"({"name": "Outfit)" + std::to_string(i) + R"("})";
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "transform": {"position": )" + position + R"(},
        "components": [
            {"type": "Animator", "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Blend", "type": "Float"}]},
            {"type": "NPCCC", "isStartNpc": )" + (startNpc ? "true" : "false") + R"(,
             "showTar": {"ref": ")" + p + R"(Show"}, "foodGroups": {"ref": ")" + p + R"(Foods"},
             "eff": {"ref": ")" + p + R"(Eff"},
             "clothes": [{"ref": ")" + p + R"(Outfits/Outfit0"}, {"ref": ")" + p + R"(Outfits/Outfit1"},
                         {"ref": ")" + p + R"(Outfits/Outfit2"}]}],
        "children": [{"name": "Show", "transform": {"position": [0, 2, 0]}},
                     {"name": "Foods", "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}]},
                     {"name": "Eff", "active": false},
                     {"name": "Outfits", "children": [)" + outfits + "]}]}";
}

class StartRaceTest : public feeding_test::FeedingTest {
protected:
    StartRaceTest() {
        engine::Random::Seed(7);
        for (const char* food : {"Orange", "Meat", "Milk"})
            for (int tier = 1; tier <= 3; ++tier) {
                const std::string name = food + std::to_string(tier);
                dir.Write("Prefabs/Food/" + name + ".json",
                          R"({"name": ")" + name + R"(", "components": [{"type": "FoodObj"}],
                              "children": [{"name": "Model", "components": [{"type": "TrailRenderer", "time": 0}]}]})");
            }
        dir.Write("Prefabs/Runner.json", RunnerJson("Runner", "", false, false));
    }

    // The race scene with `startRunners` start runners 1 unit apart beside the line.
    void LoadRace(int startRunners = 2, int startTimer = 3, const std::string& extra = "") {
        std::string npcs;
        for (int i = 0; i < startRunners; ++i) {
            const std::string name = "Npc" + std::to_string(i);
            npcs += std::string(i ? "," : "") +
                    RunnerJson(name, "Npcs/" + name, true, false, "[" + std::to_string(i + 1) + ", 0, 0.5]");
        }
        std::string objects = R"(
            {"name": "StartLine", "transform": {"position": [0, 0, 0.5]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 1.2]},
                            {"type": "StartCheck", "startTimer": )" + std::to_string(startTimer) + R"(,
                             "timer": {"ref": "StartLine/Display/Timer"}, "timerSliderValue": {"ref": "Hud/Fill"}}],
             "children": [{"name": "Display", "transform": {"position": [0, 3, 0.5]},
                           "children": [{"name": "Timer", "active": false, "components": [{"type": "WorldText"}]}]},
                          {"name": "Band"}]},
            {"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}],
             "children": [{"name": "Fill", "rect": {}, "components": [{"type": "Image", "imageType": "Filled",
                                                                       "fillAmount": 0}]}]},
            {"name": "Hint", "active": false},
            {"name": "Npcs", "children": [)" + npcs + R"(]},
            {"name": "NpcPool"},
            {"name": "NpcSpawner", "components": [{"type": "GamingCreatNpc", "minCreatTime": 1, "maxCreatTime": 2,
              "creatDistance": 20, "minPower": 10}]})";
        if (!extra.empty()) objects += ",\n" + extra;
        LoadScene(objects);
        GameInfo* info = Info();
        info->clickAnima = Object("Hint");
        info->npcs = Object("Npcs");
        info->gamingNpcPool = Object("NpcPool");
        info->creatNpc = engine::Resources::Load("Prefabs/Runner");
    }

    StartCheck* Zone() { return Object("StartLine")->GetComponent<StartCheck>(); }
    GamingCreatNpc* Spawner() { return Object("NpcSpawner")->GetComponent<GamingCreatNpc>(); }
    NPCCC* StartNpc(int i) { return Object("Npcs/Npc" + std::to_string(i))->GetComponent<NPCCC>(); }
    std::string Label() {
        engine::WorldText* t = Zone()->timer.Get();
        return t ? t->text() : "(no label)";
    }

    // Frames of exactly one physics step until the zone has walked the character onto the line; the
    // number of frames, or -1.
    int StepUntilArrival(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kStep);
            if (Zone()->isStart && !Zone()->endMove) return i;
        }
        return -1;
    }
};

}  // namespace race_test
