// The track builder lays tiles in batches ahead of the character, changes colour and stands a wall at
// each change distance (then every 1000 tiles), and a post every 70 tiles; walls put moved pieces back
// after the return; V adds money.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/race/BrokenWall.h"
#include "game/race/CreatGround.h"
#include "game/race/WallPiece.h"
#include "game/state/GameData.h"
#include "tests/game/feeding/FeedingTestSupport.h"
#include "tests/support/AssetsDir.h"

using engine::GameObject;
using feeding_test::FeedingTest;

namespace {

// Builds small tracks and walls from templates written into the test's own directory and checks
// what the builder and the wall pieces make of them. The track tests move the character, let
// frames run until the builder has caught up, and read back tiles, walls and posts. The wall tests
// place a single wall by hand and knock its bricks loose, first by setting their state directly
// and later by running the character through the game's own template, before the return event
// repairs them. Templates have to be written before the scene or the wall that uses them is
// loaded.
class TrackTest : public FeedingTest {
protected:
    void SetUp() override {
        // Three colours are enough to show the change from one to the next and the return to the
        // first.
        for (const char* m : {"M0", "M1", "M2"})
            dir.Write(std::string("Materials/") + m + ".json", R"({"type": "Material", "color": "#102030"})");
        // The inactive child has a renderer of its own, so a colouring that skips hidden children
        // would be noticed.
        dir.Write("Prefabs/Tile.json", R"({"name": "Tile", "components": [{"type": "GroundItem"},
            {"type": "MeshRenderer", "mesh": "cube"}],
            "children": [{"name": "Edge", "active": false, "components": [{"type": "MeshRenderer"}]}]})");
        dir.Write("Prefabs/Post.json", R"({"name": "Post"})");
        // Two bricks without gravity (so a loose one stays where the test puts it) and the label.
        const std::string brick = R"({"name": "Brick", "tag": "Wall", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})";
        // The label must stay the last child, because the wall treats the children before it as
        // bricks to record and repair.
        dir.Write("Prefabs/Wall.json", R"({"name": "Wall", "components": [{"type": "BrokenWall"}], "children": [)" +
                                           brick + ", " + brick + R"(,
            {"name": "Label", "tag": "Text", "transform": {"position": [0, 2, 0]},
             "components": [{"type": "WorldText"}, {"type": "BoxCollider", "isTrigger": true}]}]})");
    }

    void LoadTrack(const std::string& changeDistance, int checkDistance = 50) {
        // changeDistance is put in as the text of a JSON array. checkDistance is both the
        // look-ahead and the size of a batch. Walls get a parent of their own, so the children of
        // the track are tiles and can be indexed by tile number.
        LoadScene(R"({"name": "Track", "components": [{"type": "CreatGround", "checkDistance": )" +
                  std::to_string(checkDistance) + R"(,
            "allGround": ["Materials/M0", "Materials/M1", "Materials/M2"], "changeDistance": )" +
                  changeDistance + R"(, "creatObj": "Prefabs/Tile", "brokenWall": "Prefabs/Wall",
            "wallParent": {"ref": "Walls"}, "post": "Prefabs/Post"}]},
            {"name": "Walls"})");
    }

    CreatGround* Track() { return Object("Track")->GetComponent<CreatGround>(); }

    // Stands the character at z and lets the builder catch up, one batch per frame.
    void RunTo(float z) {
        Object("Player")->transform()->SetPosition(glm::vec3(0.0f, 0.0f, z));
        // Stops as soon as the tiles reach checkDistance beyond the character. For z 1300 and a
        // look-ahead of 50 that is index 1350, or 26 batches after the first. The limit of 1000
        // frames keeps a builder that has stopped from hanging the test.
        for (int i = 0; i < 1000 && Track()->creatIndex - static_cast<int>(z) < Track()->checkDistance; ++i) Frames(1);
    }

    std::vector<GameObject*> Walls() {
        std::vector<GameObject*> walls;
        for (const auto& w : Object("Walls")->children()) walls.push_back(w.get());
        return walls;
    }

    // Reads the distance on each wall and also checks that the wall stands at that distance, so
    // callers need to compare just the numbers. A label that is not a number makes stoi throw and
    // fails the test.
    std::vector<int> WallLabels() {
        std::vector<int> labels;
        for (GameObject* w : Walls()) {
            const std::string text = w->GetComponentInChildren<engine::WorldText>(true)->text();
            labels.push_back(std::stoi(text));
            EXPECT_EQ(w->transform()->localPosition(), glm::vec3(0, 0, labels.back())) << "wall " << text;
        }
        return labels;
    }

    std::vector<float> PostPositions() {
        std::vector<float> z;
        // Posts stand at the top level of the scene, not under the track, so they are found by
        // name. Those already marked for destruction do not count.
        for (const auto& r : engine.activeScene().roots())
            if (r->name() == "Post" && !r->destroyPending()) z.push_back(r->transform()->position().z);
        return z;
    }
};

TEST_F(TrackTest, TheFirstFrameLaysOneBatchFromTileZeroWithAPostAtZero) {
    LoadTrack("[100, 250]");
    Frames(1);
    CreatGround* track = Track();
    // creatIndex is the next tile to lay: tiles 0 to 49 exist, and 50 ahead of a character at 0 is
    // enough. The post at 70 belongs to the next batch.
    EXPECT_EQ(track->creatIndex, 50);
    ASSERT_EQ(Object("Track")->childCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Object("Track")->GetChild(i)->transform()->localPosition(), glm::vec3(0, 0, i)) << "tile " << i;
    EXPECT_EQ(PostPositions(), std::vector<float>{0.0f});
    Frames(5);  // the character stands still: nothing more
    EXPECT_EQ(Object("Track")->childCount(), 50);
}

TEST_F(TrackTest, ColoursChangeAndWallsStandAtEachChangeThenEveryThousandTiles) {
    LoadTrack("[100, 250]");
    Frames(1);
    RunTo(1300.0f);
    CreatGround* track = Track();
    ASSERT_EQ(track->creatIndex, 1350);
    const auto& m = track->allGround;
    ASSERT_EQ(m.size(), 3u);
    for (int i = 0; i < 1350; ++i) {
        // The colour changes at the tile where the wall stands: 99 still has the first colour and
        // 100 the second. After the third colour the choice wraps, so tile 1250 has the first
        // again.
        const auto expected = i < 100 ? m[0] : i < 250 ? m[1] : i < 1250 ? m[2] : m[0];
        GameObject* tile = Object("Track")->GetChild(i);
        ASSERT_EQ(tile->GetComponent<engine::MeshRenderer>()->materials.front(), expected) << "tile " << i;
        // The inactive child is coloured too.
        ASSERT_EQ(tile->GetChild(0)->GetComponent<engine::MeshRenderer>()->materials.front(), expected) << "tile " << i;
    }
    EXPECT_EQ(WallLabels(), (std::vector<int>{100, 250, 1250}));
    // The listed distances are used up, so the next target is the last change plus 1000.
    EXPECT_EQ(track->tarDistance, 2250);
    EXPECT_TRUE(track->changeDistance.empty());

    std::vector<float> posts;
    // The last post below 1350 is at 19 x 70 = 1330, which makes twenty posts.
    for (int z = 0; z < 1350; z += 70) posts.push_back(static_cast<float>(z));
    EXPECT_EQ(PostPositions(), posts);
}

TEST_F(TrackTest, ChangeDistancesAlreadyPassedWhenTheyBecomeTheTargetAreNeverReached) {
    struct Row {
        const char* changeDistance;
        std::vector<int> walls;  // after building to tile 2550
    };
    // A target counts when the tile index meets it exactly, and the next one follows from a target
    // that was met. After 100 come 1100 and 2100, while 3100 lies beyond the 2550 tiles built; a
    // target that is missed therefore ends the changes for good.
    const Row rows[] = {
        {"[0]", {}},               // the first target is behind the first tile
        {"[50, 30]", {50}},        // 30 is the target once tile 50 stands: no more changes
        {"[100]", {100, 1100, 2100}},
        {"[10, 20, 30]", {10, 20, 30, 1030, 2030}},
    };
    for (const Row& r : rows) {
        LoadTrack(r.changeDistance);
        Frames(1);
        RunTo(2500.0f);
        EXPECT_EQ(WallLabels(), r.walls) << r.changeDistance;
    }
}

TEST_F(TrackTest, ABatchIsBuiltWhenTheCharacterComesWithinCheckDistanceOfTheEnd) {
    LoadTrack("[1000]", 10);
    Frames(1);
    ASSERT_EQ(Track()->creatIndex, 10);
    Object("Player")->transform()->SetPosition(glm::vec3(0, 0, 0.99f));  // floors to 0: 10 ahead, enough
    Frames(1);
    EXPECT_EQ(Track()->creatIndex, 10);
    Object("Player")->transform()->SetPosition(glm::vec3(0, 0, 1.0f));  // 9 ahead: one more batch
    Frames(1);
    EXPECT_EQ(Track()->creatIndex, 20);
    // Now 19 tiles lie ahead, more than the 10 asked for, so no batch follows.
    Frames(1);
    EXPECT_EQ(Track()->creatIndex, 20);
}

TEST_F(TrackTest, ATrackWithoutALookAheadIsADataError) {
    // It would never build a tile: the run would go on into the void.
    try {
        LoadTrack("[100]", 0);
        ADD_FAILURE() << "the scene loaded";
    } catch (const engine::DataError& e) {
        // The message must name the field and the value, so that whoever edits the scene can find
        // the mistake.
        EXPECT_NE(std::string(e.what()).find("checkDistance: 0 is outside"), std::string::npos) << e.what();
    }
}

class WallRepairTest : public TrackTest {
protected:
    void SetUp() override {
        // The base writes the templates that the wall is made from.
        TrackTest::SetUp();
        LoadScene(R"({"name": "Walls"})");
        wall = engine::Instantiate(engine::Resources::Load("Prefabs/Wall"), Object("Walls")->transform());
        // The wall is moved before its text is set and the first frames run. The recorded places
        // are world positions, so they must be taken at z 30 and not at the origin.
        wall->transform()->SetLocalPosition(glm::vec3(0, 0, 30));
        wall->GetComponent<BrokenWall>()->SetText(30);
        Frames(2);
    }

    // Children 0 and 1 are the bricks, child 2 is the label.
    engine::Rigidbody* Body(int i) { return wall->GetChild(i)->GetComponent<engine::Rigidbody>(); }
    engine::BoxCollider* Box(int i) { return wall->GetChild(i)->GetComponent<engine::BoxCollider>(); }
    engine::WorldText* Label() { return wall->GetChild(2)->GetComponent<engine::WorldText>(); }
    // What the character's contact does to a piece.
    void Knock(int i) {
        // From here on the piece is solid and moved by physics. The template turns gravity off, so
        // it still stays where a test puts it.
        Box(i)->SetIsTrigger(false);
        Body(i)->SetIsKinematic(false);
    }

    GameObject* wall = nullptr;
};

TEST_F(WallRepairTest, SetUpRecordsEveryPieceButTheLastChildAndFindsTheLabel) {
    BrokenWall* broken = wall->GetComponent<BrokenWall>();
    EXPECT_EQ(Label()->text(), "30");
    EXPECT_EQ(broken->tipsNum.Get(), Label());
    ASSERT_EQ(broken->startPos.size(), 2u);
    // A world position: the brick is at the wall's own origin, and the wall stands at 30.
    EXPECT_EQ(broken->startPos[0], glm::vec3(0, 0, 30));
    EXPECT_EQ(broken->startRotation.size(), 2u);
}

TEST_F(WallRepairTest, AfterTheReturnOnlyMovedPiecesArePutBackAsKinematicTriggers) {
    Knock(0);
    // Moved and turned, so that the repair has both a place and a rotation to restore.
    wall->GetChild(0)->transform()->SetPosition(glm::vec3(1, 0.5f, 33));
    wall->GetChild(0)->transform()->SetEulerAngles(glm::vec3(0, 90, 0));
    Knock(1);  // touched, but still where it stood
    Frames(1);
    ASSERT_EQ(wall->GetChild(1)->transform()->position(), glm::vec3(0, 0, 30));

    Events()->OnClickReturn.Invoke();
    // Sixty frames make a second. These 59 end just before the one-second wait is over, the next 2
    // cross it, and the 122 after them outlast the two-second way back.
    Frames(59);  // under 1 s: nothing yet
    EXPECT_FALSE(Body(0)->isKinematic());
    EXPECT_EQ(wall->GetChild(0)->transform()->position(), glm::vec3(1, 0.5f, 33));

    Frames(2);  // the repair starts
    // The piece is kinematic from the beginning of the repair, not at its end, so physics does not
    // work against the movement home.
    EXPECT_TRUE(Body(0)->isKinematic());
    EXPECT_TRUE(Box(0)->isTrigger());
    Frames(60);  // halfway: on the way, not there
    const glm::vec3 halfway = wall->GetChild(0)->transform()->position();
    EXPECT_GT(halfway.z, 30.0f);
    EXPECT_LT(halfway.z, 33.0f);
    Frames(62);
    EXPECT_NEAR(glm::distance(wall->GetChild(0)->transform()->position(), glm::vec3(0, 0, 30)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(wall->GetChild(0)->transform()->eulerAngles(), glm::vec3(0)), 0.0f, 1e-2f);

    // The piece that did not move stays a solid dynamic body.
    EXPECT_FALSE(Body(1)->isKinematic());
    // Being loose is not the reason for a repair, being out of place is: this brick was knocked
    // like the other one but did not move.
    EXPECT_FALSE(Box(1)->isTrigger());
}

TEST_F(WallRepairTest, AHiddenLabelFadesBackInOverTwoSecondsAndAVisibleOneIsLeftAlone) {
    // Stands in for the character's contact, which hides the label.
    Label()->gameObject()->SetActive(false);
    Events()->OnClickReturn.Invoke();
    Frames(61);
    EXPECT_TRUE(Label()->gameObject()->activeSelf());
    // One frame or so into a fade of 120 frames, the alpha has barely left zero.
    EXPECT_LT(Label()->alpha(), 0.05f);
    Frames(60);
    EXPECT_NEAR(Label()->alpha(), 0.5f, 0.03f);  // linear
    Frames(62);
    EXPECT_FLOAT_EQ(Label()->alpha(), 1.0f);

    Label()->SetAlpha(0.7f);  // visible: the next repair does not touch it
    Events()->OnClickReturn.Invoke();
    // More than the one-second wait and the two-second fade together, so a late change would show
    // as well.
    Frames(200);
    EXPECT_FLOAT_EQ(Label()->alpha(), 0.7f);
}

TEST_F(TrackTest, EachPressOfVAddsExactlyOneThousandAndRefreshesTheMoneyCounter) {
    LoadTrack("[100]");
    Frames(1);
    feeding_test::Counter counter;
    Events()->OnMoneyChange.AddListener(&counter, &feeding_test::Counter::Hit);
    GameData::SetPlayerMoney(25);

    input.Key(engine::Key::V);
    Frames(1);
    EXPECT_EQ(GameData::PlayerMoney(), 1025);
    EXPECT_EQ(counter.count, 1);
    Frames(3);  // held or not, one press pays once
    EXPECT_EQ(GameData::PlayerMoney(), 1025);
    input.Key(engine::Key::B);
    // Another key pays nothing, and it lets the following V count as a new press.
    Frames(2);
    EXPECT_EQ(GameData::PlayerMoney(), 1025);
    input.Key(engine::Key::V);
    Frames(2);
    EXPECT_EQ(GameData::PlayerMoney(), 2025);
    EXPECT_EQ(counter.count, 2);

    // Adding 1000 would pass the largest int, 2147483647, by 353.
    GameData::SetPlayerMoney(2147483000);  // the sum stops at the int limit
    input.Key(engine::Key::V);
    Frames(2);
    EXPECT_EQ(GameData::PlayerMoney(), 2147483647);
    // The counter is a local variable, so it must leave the event before the test returns.
    Events()->OnMoneyChange.RemoveListener(&counter, &feeding_test::Counter::Hit);
}

}  // namespace

namespace {

// The game's own wall template, run into by the character.
class WallBurstTest : public FeedingTest {
protected:
    void SetUp() override {
        const std::filesystem::path assets = testing_support::AssetsDir();
        // Copies the game's own files into the test's directory under the same paths, so the usual
        // loading finds them there. A file that cannot be read ends the set-up at once.
        for (const char* file : {"Prefabs/Track/Wall.json", "Materials/BrickRed.json", "Materials/BrickLight.json"}) {
            std::ifstream in(assets / file);
            ASSERT_TRUE(in) << "cannot read " << (assets / file);
            dir.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        LoadScene(R"({"name": "Walls"})");
        wall = engine::Instantiate(engine::Resources::Load("Prefabs/Track/Wall"), Object("Walls")->transform());
        wall->transform()->SetLocalPosition(glm::vec3(0, 0, 3));
        wall->GetComponent<BrokenWall>()->SetText(3);
        Frames(2);
        // Stops before the last child, the label, so start[i] belongs to child i. The places are
        // read after the wall has been moved to z 3.
        for (int i = 0; i + 1 < wall->childCount(); ++i) start.push_back(wall->GetChild(i)->transform()->position());
    }

    // Bricks whose box crosses the character's path (its collider is 0.6 wide and spans y -0.5 to 0.5).
    bool InPath(int i) const {
        const engine::Transform* t = wall->GetChild(i)->transform();
        // Half the brick's size, for a box of one unit scaled by the transform.
        const glm::vec3 half = t->lossyScale() * 0.5f;
        // Uses the recorded place, so the answer stays the same after the brick has flown off. A
        // brick 0.4 wide at x 0.4 begins at 0.2, inside the character's 0.3, and is hit; one that
        // just touches the edge does not count.
        return start[static_cast<size_t>(i)].x - half.x < 0.3f && start[static_cast<size_t>(i)].x + half.x > -0.3f &&
               start[static_cast<size_t>(i)].y - half.y < 0.5f;
    }

    GameObject* wall = nullptr;
    std::vector<glm::vec3> start;
};

TEST_F(WallBurstTest, TheTemplateMeetsTheContactContract) {
    // Without bricks the loop below would check nothing and pass.
    ASSERT_GT(start.size(), 8u);
    for (int i = 0; i + 1 < wall->childCount(); ++i) {
        GameObject* piece = wall->GetChild(i);
        // The tag, the trigger box and the kinematic body are what the character's contact relies
        // on to recognise a brick and knock it loose.
        EXPECT_EQ(piece->tag(), "Wall") << i;
        ASSERT_NE(piece->GetComponent<engine::BoxCollider>(), nullptr) << i;
        EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->isTrigger()) << i;
        ASSERT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr) << i;
        EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << i;
    }
    GameObject* label = wall->GetChild(wall->childCount() - 1);
    EXPECT_EQ(label->tag(), "Text");
    EXPECT_EQ(label->GetComponent<engine::WorldText>()->text(), "3");
    ASSERT_NE(label->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(label->GetComponent<engine::BoxCollider>()->isTrigger());
}

TEST_F(WallBurstTest, RunningThroughThrowsTheBricksInThePathAheadAndTheReturnPutsThemBack) {
    Player()->SetCurPower(100);  // 5 units per second
    Player()->StartRun();
    // One and a half seconds at 5 units per second carry the character about 7.5 units, well past
    // the wall at z 3.
    Frames(90);
    int thrown = 0;
    for (int i = 0; i + 1 < wall->childCount(); ++i) {
        GameObject* piece = wall->GetChild(i);
        const glm::vec3 p = piece->transform()->position();
        if (InPath(i)) {
            ++thrown;
            EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << i;
            EXPECT_GT(p.z, start[static_cast<size_t>(i)].z + 1.0f) << "brick " << i << " flew ahead";
        } else {
            // Bricks beside the path must not be pushed by their flying neighbours either, so
            // their places are compared exactly.
            EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << i;
            EXPECT_EQ(p, start[static_cast<size_t>(i)]) << i;
        }
    }
    // Makes sure that the path really crosses some bricks; otherwise the checks for thrown ones
    // would not have run.
    EXPECT_GE(thrown, 3);
    EXPECT_FALSE(wall->GetChild(wall->childCount() - 1)->activeSelf()) << "the label hides";

    Events()->OnRunComplete.Invoke();
    Events()->OnClickReturn.Invoke();
    Frames(200);  // 1 s wait and 2 s of tweens
    for (int i = 0; i + 1 < wall->childCount(); ++i) {
        GameObject* piece = wall->GetChild(i);
        EXPECT_NEAR(glm::distance(piece->transform()->position(), start[static_cast<size_t>(i)]), 0.0f, 1e-3f) << i;
        EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << i;
        EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->isTrigger()) << i;
    }
    EXPECT_TRUE(wall->GetChild(wall->childCount() - 1)->activeSelf());
}

// Thrown bricks must not keep the physics busy: each one ends asleep on the wall's floor or stopped out
// of sight below the track, and the repair brings every one back.
class ThrownBricksTest : public WallBurstTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ThrownBricksTest, ComeToRestOrStopOutOfSightAndTheReturnPutsThemAllBack) {
    // The flag tells whether this power is expected to throw at least one brick past the end of
    // the floor.
    const auto [power, pastTheFloor] = GetParam();
    for (int i = 0; i + 1 < wall->childCount(); ++i)
        EXPECT_FALSE(wall->GetChild(i)->GetComponent<WallPiece>()->enabled()) << "standing bricks cost no step";
    Player()->SetCurPower(power);
    Player()->StartRun();
    Frames(600);  // 10 s: long enough to land and sleep, or to fall far
    int thrown = 0, below = 0;
    for (int i = 0; i + 1 < wall->childCount(); ++i) {
        GameObject* piece = wall->GetChild(i);
        if (!InPath(i)) continue;
        ++thrown;
        auto* body = piece->GetComponent<engine::Rigidbody>();
        const float y = piece->transform()->position().y;
        // The component is off again after either ending, whether the brick fell asleep or was
        // stopped.
        EXPECT_FALSE(piece->GetComponent<WallPiece>()->enabled()) << i;
        // A thrown brick was made dynamic by the contact, so a kinematic one here has been stopped
        // again on its way down.
        if (body->isKinematic()) {
            ++below;
            EXPECT_LT(y, WallPiece::kOutOfSight) << "only a brick out of sight is stopped, " << i;
        } else {
            EXPECT_TRUE(body->isSleeping()) << "brick " << i << " at y " << y;
            EXPECT_GT(y, -0.5f) << i;
        }
    }
    EXPECT_GE(thrown, 3);
    // Works both ways: a casual run may lose no brick below the track, and a fast run must lose at
    // least one.
    EXPECT_EQ(below > 0, pastTheFloor) << below << " of " << thrown << " below the track";
    std::vector<glm::vec3> atStop;
    for (int i = 0; i + 1 < wall->childCount(); ++i) atStop.push_back(wall->GetChild(i)->transform()->position());
    // Another second in which no brick may move at all, so the places are compared exactly.
    Frames(60);
    for (int i = 0; i + 1 < wall->childCount(); ++i)
        EXPECT_EQ(wall->GetChild(i)->transform()->position(), atStop[static_cast<size_t>(i)]) << "still, " << i;

    Events()->OnRunComplete.Invoke();
    Events()->OnClickReturn.Invoke();
    Frames(200);
    for (int i = 0; i + 1 < wall->childCount(); ++i) {
        GameObject* piece = wall->GetChild(i);
        // Holds for both endings: sleeping bricks and those stopped far below come back to their
        // places as kinematic triggers, ready for the next run.
        EXPECT_NEAR(glm::distance(piece->transform()->position(), start[static_cast<size_t>(i)]), 0.0f, 1e-3f) << i;
        EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << i;
        EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->isTrigger()) << i;
    }
}

// A casual run's bricks land on the wall's floor; a fast run throws them past its end.
INSTANTIATE_TEST_SUITE_P(Runs, ThrownBricksTest, ::testing::Values(std::pair{100, false}, std::pair{2000, true}),
                         [](const auto& info) { return "Power" + std::to_string(info.param.first); });

}  // namespace
