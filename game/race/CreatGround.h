#pragma once
// CreatGround: lays the track ahead of the character, one tile per unit of local z, in batches of
// checkDistance tiles whenever the character comes within checkDistance tiles of the end. The tiles take
// the colours of allGround in turn; at each index of changeDistance (then every 1000 tiles once the list
// is used up) the colour changes and a breakable wall showing that index stands on the new colour's first
// tile. A marker post stands at every 70th tile. Tiles, posts and walls stay until the scene goes.
//
// Also carries the money shortcut: the key V adds 1000 to the stored money.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {
class Material;
}

class PlayerControl;

class CreatGround : public engine::Component {
    ENGINE_COMPONENT(CreatGround)
public:
    static constexpr int kPostEvery = 70;         // tiles between marker posts
    static constexpr int kWallEveryAfter = 1000;  // tiles between walls once changeDistance is used up
    static constexpr int kShortcutMoney = 1000;

    static void Describe(engine::Fields& f);

    // Scene data.
    int checkDistance = 0;  // look-ahead and batch size, in tiles
    std::vector<std::shared_ptr<engine::Material>> allGround;  // track colours, used in turn
    std::vector<int> changeDistance;  // ascending tile indices of colour changes; used up as the track grows
    engine::Prefab creatObj;          // tile template (GroundItem)
    engine::Prefab brokenWall;        // wall template (BrokenWall)
    engine::Ref<engine::GameObject> wallParent;
    engine::Prefab post;              // marker post template

    // Run-time state.
    int creatIndex = 0;  // index, and local z, of the next tile
    int colorIndex = 0;
    std::shared_ptr<engine::Material> curColor;
    int tarDistance = 0;  // tile index of the next colour change and wall
    engine::Ref<PlayerControl> player;

    // The whole scene exists: takes the character and the first target.
    void Start() override;
    // Builds a batch when the character is near the end, then reads the money shortcut.
    void Update() override;

    // One batch of checkDistance tiles, when the character's floored z is within checkDistance of the end.
    void CreatLogic();

private:
    void NextTarget();
    void NextColor();
    void PlaceWall();
    void MoneyShortcut();
};
