#pragma once
// A race of the real game, headless on the real assets, held at a chosen business: the character is
// walked onto the start line through the scenario runner with the given foods bought, taps through the
// countdown and runs beside the four start runners; while it runs, the spawner is made to keep `runners`
// race runners on the track (one more in the next frame whenever fewer run), and walls stand every
// `wallEvery` units along the way, so that one is always bursting near the character. Money pop-ups fly
// as the game pays the distance. The data folder is a fresh temporary one, removed at the end.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "bench/support/AssetsFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/race/BrokenWall.h"
#include "game/race/CreatGround.h"
#include "game/race/CreatMoney.h"
#include "game/race/GamingCreatNpc.h"

namespace bench_support {

struct RaceSetup {
    std::string foods = "2.6.15.";  // the stored "CurFoods": what the character carries
    int taps = 30;                  // during the countdown, one every other frame
    int runners = 20;               // race runners kept on the track
    float wallEvery = 40.0f;        // units between the extra walls along the way; 0 for none
    float wallsUpTo = 1000.0f;      // units from the start line the extra walls reach
};

class RaceDriver {
public:
    explicit RaceDriver(const RaceSetup& setup, const char* tag = "race") : setup_(setup) {
        std::error_code ec;
        data_ = std::filesystem::temp_directory_path(ec) /
                ("snack-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_, ec);
        snack::ProgramOptions options;
        options.headless = true;
        options.assets = FindAssets("Scenes/Main.json");
        options.dataDir = data_.string();
        options.seed = 1;
        options.seedGiven = true;
        game_ = std::make_unique<snack::GameRuntime>(options);
    }
    ~RaceDriver() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    snack::GameRuntime& game() { return *game_; }

    // Up to the first frame of the run with every runner out; false with `error` when the game could not
    // be brought there.
    bool Start(std::string& error) {
        std::ostringstream out, err;
        snack::ScenarioRunner runner(*game_, out, err);
        std::string script = "prefs set CurFoods \"" + setup_.foods + "\"\n";
        script += "boot\nclick BeginPanel/StartPanel\nwait 0.3\nwalkto StartLine\nwait 0.3\n";
        if (runner.RunText(script) != 0) {
            error = "the race could not be set up: " + err.str();
            return false;
        }
        if (!Find(error)) return false;
        // The driver decides when runners come: the spawner's own interval never runs out.
        spawner_->minCreatTime = spawner_->maxCreatTime = 1e9f;
        spawner_->creatTime = 1e9f;
        PlaceWalls();

        std::string taps;
        for (int i = 0; i < setup_.taps; ++i) taps += "tap 0.5 0.5\n";
        if (runner.RunText(taps) != 0) {
            error = "the countdown taps failed: " + err.str();
            return false;
        }
        for (int i = 0; i < 600 && !player_->startRun; ++i) game_->StepFrame();
        if (!player_->startRun) {
            error = "the run did not start";
            return false;
        }
        for (int i = 0; i < 600 && running() && RaceRunners() < setup_.runners; ++i) Frame();
        if (RaceRunners() < setup_.runners) {
            error = "the spawner did not bring the race runners out";
            return false;
        }
        return true;
    }

    // The scene's parts the driver works with, once the game has booted.
    bool Find(std::string& error) {
        player_ = PlayerControl::Instance();
        engine::GameObject* spawner = engine::GameObject::Find("NpcSpawner");
        spawner_ = spawner ? spawner->GetComponent<GamingCreatNpc>() : nullptr;
        engine::GameObject* track = engine::GameObject::Find("Track");
        track_ = track ? track->GetComponent<CreatGround>() : nullptr;
        GameInfo* info = GameInfo::Instance();
        canvas_ = info ? info->canvas.Get() : nullptr;
        if (player_ && spawner_ && track_ && canvas_) return true;
        error = "the scene lacks the character, the runner spawner, the track or the canvas";
        return false;
    }

    // Keeps the runners coming, then one engine frame (1/60 s).
    void Frame() {
        if (RaceRunners() < setup_.runners) spawner_->creatTime = 0.0f;
        game_->StepFrame();
    }
    bool running() const { return player_ && player_->startRun; }

    // What is going on, for the counters.
    int RaceRunners() const {
        int n = 0;
        for (const auto& child : spawner_->gameObject()->children())
            if (child->activeSelf()) ++n;
        return n;
    }
    int PopUps() const {
        int n = 0;
        for (const auto& child : canvas_->children())
            if (child->activeSelf() && child->GetComponent<CreatMoney>()) ++n;
        return n;
    }
    // Wall bricks knocked loose and still awake (flying, tumbling).
    int LooseBricks() const {
        int n = 0;
        for (engine::GameObject* brick : engine::GameObject::FindGameObjectsWithTag("Wall"))
            if (auto* body = brick->GetComponent<engine::Rigidbody>(); body && !body->isKinematic() && !body->isSleeping())
                ++n;
        return n;
    }
    float speed() const { return player_ ? player_->runSpeed : 0.0f; }
    CreatGround* track() const { return track_; }
    PlayerControl* player() const { return player_; }

private:
    void PlaceWalls() {
        if (setup_.wallEvery <= 0.0f || !track_->brokenWall) return;
        engine::GameObject* parent = track_->wallParent.Get();
        int i = 0;
        for (float z = setup_.wallEvery; z <= setup_.wallsUpTo; z += setup_.wallEvery, ++i) {
            engine::GameObject* wall = engine::Instantiate(track_->brokenWall, parent ? parent->transform() : nullptr);
            wall->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, z + 0.5f));
            if (auto* broken = wall->GetComponent<BrokenWall>()) broken->SetText(static_cast<int>(z));
        }
        game_->StepFrame();  // the walls set themselves up
    }

    RaceSetup setup_;
    std::filesystem::path data_;
    std::unique_ptr<snack::GameRuntime> game_;
    PlayerControl* player_ = nullptr;
    GamingCreatNpc* spawner_ = nullptr;
    CreatGround* track_ = nullptr;
    engine::GameObject* canvas_ = nullptr;
};

}  // namespace bench_support
