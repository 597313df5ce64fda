/*
 * Extends a track in front of the character and marks stretches of it with colours and walls. Each
 * frame CreatLogic compares the character's z with creatIndex, the count of tiles laid so far, and
 * adds at most one batch. When the count reaches tarDistance, the next target and colour are
 * chosen and a wall is placed. Tile indices are compared directly with world z, so the two must
 * share one origin and scale.
 */
#include "game/race/CreatGround.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/scene3d/Material.h"
#include "game/feeding/PlayerControl.h"
#include "game/race/BrokenWall.h"
#include "game/race/GroundItem.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(CreatGround)

void CreatGround::Describe(engine::Fields& f) {
    f.Field("checkDistance", &CreatGround::checkDistance).Range(1, 1000);
    f.Field("allGround", &CreatGround::allGround);
    f.Field("changeDistance", &CreatGround::changeDistance).Range(0, 10000000);
    f.Field("creatObj", &CreatGround::creatObj);
    f.Field("brokenWall", &CreatGround::brokenWall);
    f.Field("wallParent", &CreatGround::wallParent);
    f.Field("post", &CreatGround::post);
    // Progress, listed so that tools and scenarios can read how far the track stands; Start resets the index.
    f.Field("creatIndex", &CreatGround::creatIndex);
    f.Field("colorIndex", &CreatGround::colorIndex);
    f.Field("tarDistance", &CreatGround::tarDistance);
}

void CreatGround::Start() {
    player = PlayerControl::Instance();
    creatIndex = 0;
    if (changeDistance.empty()) {
        engine::Log::Error("CreatGround: changeDistance is empty; walls come every " + std::to_string(kWallEveryAfter) +
                               " tiles from the start",
                           this);
        // Also keeps the target above 0. The target is tested for equality after creatIndex has
        // been raised, so a target of 0 would never be met.
        tarDistance = kWallEveryAfter;
    } else {
        tarDistance = changeDistance.front();
    }
    if (allGround.empty()) engine::Log::Error("CreatGround: no track colours (allGround); tiles keep their own", this);
    // An index outside the list gives a null material, which GroundItem ignores, so the tile keeps
    // its own look.
    curColor = colorIndex >= 0 && colorIndex < static_cast<int>(allGround.size())
                   ? allGround[static_cast<size_t>(colorIndex)]
                   : nullptr;
    if (!creatObj) engine::Log::Error("CreatGround: no tile template (creatObj)", this);
}

void CreatGround::Update() {
    CreatLogic();
    MoneyShortcut();
}

void CreatGround::CreatLogic() {
    PlayerControl* character = player.Get();
    if (!character || checkDistance <= 0) return;
    const float worldZ = std::floor(character->transform()->position().z);
    // Saturated like every float-to-int in the game, so a character far beyond the int range stops here.
    const int z = engine::RoundHalfEvenSaturated(static_cast<double>(worldZ));
    // With checkDistance 50 and 100 tiles laid, z = 50 leaves 50 ahead and nothing happens; z = 51
    // leaves 49 and tiles 100 to 149 are laid. The subtraction is done in 64 bits because a z
    // saturated at the lowest int would overflow it.
    if (static_cast<long long>(creatIndex) - z >= checkDistance) return;

    for (int n = 0; n < checkDistance; ++n) {
        if (engine::GameObject* tile = creatObj ? engine::Instantiate(creatObj, transform()) : nullptr) {
            tile->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(creatIndex)));
            if (GroundItem* item = tile->GetComponent<GroundItem>()) item->SetColor(curColor);
        }
        // Index 0 passes this test too, so the first post stands at the very start.
        if (creatIndex % kPostEvery == 0 && post)
            if (engine::GameObject* marker = engine::Instantiate(post))
                marker->transform()->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(creatIndex)));
        // Raised before the target test, so creatIndex already names the next tile. With a target
        // of 100, tile 99 is the last in the old colour, the wall goes to z = 100, and tile 100 is
        // laid in the new colour.
        ++creatIndex;
        if (creatIndex == tarDistance) {
            NextTarget();
            NextColor();
            PlaceWall();
        }
    }
}

// For a list of 100 and 300 the targets are 100, 300, 1300, 2300 and so on. Entries must ascend,
// since a target at or below creatIndex is never equal to it again and would end the changes. The
// saturating sum stops at the int limit instead of turning negative.
void CreatGround::NextTarget() {
    if (changeDistance.empty()) {
        tarDistance = engine::SaturatingAdd(tarDistance, kWallEveryAfter);
        return;
    }
    changeDistance.erase(changeDistance.begin());
    tarDistance = changeDistance.empty() ? engine::SaturatingAdd(tarDistance, kWallEveryAfter) : changeDistance.front();
}

void CreatGround::NextColor() {
    if (allGround.empty()) return;
    // Steps before reading, as the current colour has just been used; three colours run 0, 1, 2,
    // 0.
    ++colorIndex;
    if (colorIndex >= static_cast<int>(allGround.size())) colorIndex = 0;
    curColor = allGround[static_cast<size_t>(colorIndex)];
}

void CreatGround::PlaceWall() {
    if (!brokenWall) return;
    engine::GameObject* parent = wallParent.Get();
    engine::GameObject* wall = engine::Instantiate(brokenWall, parent ? parent->transform() : nullptr);
    if (!wall) return;
    wall->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(creatIndex)));
    // The wall shows creatIndex, which at this moment equals the target just reached, not the new
    // tarDistance.
    if (BrokenWall* broken = wall->GetComponent<BrokenWall>()) broken->SetText(creatIndex);
}

void CreatGround::MoneyShortcut() {
    if (!engine::Input::GetKeyDown(engine::Key::V)) return;
    GameData::AddPlayerMoney(kShortcutMoney);
    if (GameEvent* events = GameEvent::Instance()) events->OnMoneyChange.Invoke();
}
