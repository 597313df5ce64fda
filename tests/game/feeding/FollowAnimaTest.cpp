// The food chain: one step of the rope, how a movement travels down it, and the one-time line-up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "game/feeding/FollowAnima.h"

using engine::GameObject;

namespace {

constexpr float kStep = 0.02f;  // a frame of exactly one physics step

// The tolerance is far below the 0.01 spacing that the start-up test depends on.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A holder at the root with its anchor at the origin; pieces are added after the first step.
class FollowAnimaTest : public ::testing::Test {
protected:
    FollowAnimaTest() {
        anchor = GameObject::Create("Anchor");
        holder = GameObject::Create("Holder");
        chain = holder->AddComponent<FollowAnima>();
        // The anchor is set before a frame has run, so start-up already finds it.
        chain->fistTar = anchor;
    }
    // The position is relative to the holder but the rotation is set in world space; the two agree
    // as long as the holder itself is not turned.
    GameObject* AddPiece(glm::vec3 local, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* piece = GameObject::Create("Piece", holder);
        piece->transform()->SetLocalPosition(local);
        piece->transform()->SetRotation(rotation);
        return piece;
    }
    glm::vec3 Local(int i) { return holder->GetChild(i)->transform()->localPosition(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }

    // Declared first, so the engine is alive when the constructor body creates the objects.
    engine::Engine engine;
    GameObject* anchor;
    GameObject* holder;
    FollowAnima* chain;
};

}  // namespace

TEST(FollowAnima, EachPieceSettlesAFixedSpacingBehindWhereThePieceAheadWas) {
    struct Row {
        const char* what;
        std::vector<glm::vec3> before;
        std::vector<glm::vec3> after;
    };
    // The spacing is 0.15, measured from where the piece ahead stood before the step. In the bend,
    // piece 2 at (1, 0, -1) trails the old place (0, 0, -1) of piece 1 along +x and lands on
    // (0.15, 0, -1), although piece 1 has moved to z = -0.15 in the same step.
    const Row rows[] = {
        {"two pieces", {{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0}, {0, 0, -0.15f}}},
        {"one on the other: no direction to trail in", {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
        {"a bend", {{0, 0, 0}, {0, 0, -1}, {1, 0, -1}}, {{0, 0, 0}, {0, 0, -0.15f}, {0.15f, 0, -1}}},
        {"the head goes to the anchor", {{0.5f, 0, 0.5f}}, {{0, 0, 0}}},
    };
    for (const Row& r : rows) {
        engine::Engine e;
        GameObject* a = GameObject::Create("Anchor");
        GameObject* h = GameObject::Create("Holder");
        h->AddComponent<FollowAnima>()->fistTar = a;
        // The holder is empty for this frame, so the start-up spacing is over before the pieces
        // are placed and cannot shift the positions in the row.
        e.Frame(kStep);
        for (const glm::vec3& p : r.before)
            GameObject::Create("Piece", h)->transform()->SetLocalPosition(p);
        // The head is turned on purpose: being upright again after one step shows that it is set
        // at once and does not ease round like the pieces behind it.
        h->GetChild(0)->transform()->SetRotation(engine::QuatFromEuler({0, 90, 0}));
        e.Frame(kStep);
        for (size_t i = 0; i < r.after.size(); ++i)
            ExpectNear(h->GetChild(static_cast<int>(i))->transform()->localPosition(), r.after[i], r.what);
        EXPECT_EQ(h->GetChild(0)->transform()->rotation(), glm::quat(1, 0, 0, 0)) << "the head is upright";
        // The head follows the anchor, so n pieces need only n - 1 targets and a single piece
        // needs none.
        EXPECT_EQ(h->GetComponent<FollowAnima>()->tar.size(), r.before.size() - 1);
    }
}

TEST_F(FollowAnimaTest, AMoveOfTheAnchorReachesPieceKAfterKSteps) {
    Steps(1);
    AddPiece({0, 0, 0});
    AddPiece({0, 0, -0.15f});
    AddPiece({0, 0, -0.3f});
    Steps(1);  // at rest: nothing moves
    ExpectNear(Local(2), {0, 0, -0.3f}, "rest");

    anchor->transform()->SetPosition({1, 0, 0});
    Steps(1);
    // The head jumps straight to the anchor, but piece 1 trails the place the head has just left,
    // (0, 0, 0), and is already 0.15 behind it.
    ExpectNear(Local(0), {1, 0, 0}, "head, step 1");
    ExpectNear(Local(1), {0, 0, -0.15f}, "piece 1, step 1");
    Steps(1);
    // Piece 1 now trails (1, 0, 0) from (0, 0, -0.15), which puts it at about x = 0.85. Piece 2
    // still aims at the old place of piece 1 and stays.
    EXPECT_GT(Local(1).x, 0.5f) << "piece 1 follows in step 2";
    ExpectNear(Local(2), {0, 0, -0.3f}, "piece 2, step 2");
    Steps(1);
    // Piece 2 now aims at that x of 0.85 and comes to about 0.71.
    EXPECT_GT(Local(2).x, 0.0f) << "piece 2 follows in step 3";
}

TEST_F(FollowAnimaTest, ARestingChainTurnsFullyUpright) {
    Steps(1);
    AddPiece({0, 0, 0});
    AddPiece({0, 0, -0.15f}, engine::QuatFromEuler({0, 120, 0}));
    AddPiece({0, 0, -0.3f}, engine::QuatFromEuler({40, 0, 70}));
    Steps(1);
    // The absolute value is taken because q and -q are the same rotation. A turn of 120 degrees
    // has a dot of cos 60 = 0.5 with upright; with a tenth of it gone, 108 degrees are left and
    // the dot is about 0.59.
    const float firstTurn = std::abs(glm::dot(holder->GetChild(1)->transform()->rotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_LT(firstTurn, 0.9f) << "a tenth of the way per step, not at once";
    // Six seconds of steps let the easing run out. The limit of 0.9999 allows a remaining tilt of
    // about 1.6 degrees.
    Steps(300);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(std::abs(glm::dot(holder->GetChild(i)->transform()->rotation(), glm::quat(1, 0, 0, 0))), 0.9999f) << i;
}

TEST_F(FollowAnimaTest, StartUpMovesTheHolderToTheAnchorAndSpacesThePiecesItHolds) {
    anchor->transform()->SetPosition({1, 2, 3});
    // The pieces are added before the first step, unlike in the other tests, so that start-up
    // finds them in the holder.
    AddPiece({0, 0, 0});
    AddPiece({0, 0, 0});
    AddPiece({0, 0, 0});
    Steps(1);  // start-up, then the first chain step
    ExpectNear(holder->transform()->position(), {1, 2, 3}, "holder");
    // Without the start-up spacing the three would sit on one point and stay there.
    ExpectNear(Local(1), {0, 0, -0.15f}, "piece 1");
    // Start-up leaves piece 1 at -0.01, and the chain step puts piece 2 at 0.15 behind that old
    // place: -0.01 - 0.15 = -0.16. Further steps would bring it to -0.3.
    ExpectNear(Local(2), {0, 0, -0.16f}, "piece 2");
}

TEST_F(FollowAnimaTest, WhenFollowingStopsThePiecesLineUpOnceBehindTheAnchor) {
    anchor->transform()->SetPosition({2, 0, 0});
    anchor->transform()->SetRotation(engine::QuatFromEuler({0, 90, 0}));  // backward is -x
    Steps(1);
    AddPiece({0, 0, 0});
    AddPiece({0.3f, 0, -0.2f});
    AddPiece({-0.4f, 0, 0.1f});
    // The pieces are scattered and following is switched off before the next step, so the chain
    // does not pull them together first.
    chain->follow = false;
    Steps(1);
    // The line-up clears the flag as it starts, which is what keeps it from being built again in
    // later steps.
    EXPECT_FALSE(chain->CanCheck());
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    // The row is spaced by 0.1 and not by the 0.15 of the chain, which puts the pieces at x = 2,
    // 1.9 and 1.8. World positions are compared because the row is laid out behind the anchor.
    for (int i = 0; i < 3; ++i)
        ExpectNear(holder->GetChild(i)->transform()->position(), {2.0f - 0.1f * static_cast<float>(i), 0, 0}, "row");

    // One piece is pushed far away as a probe: a second line-up would bring it back.
    holder->GetChild(1)->transform()->SetPosition({5, 5, 5});
    Steps(10);
    ExpectNear(holder->GetChild(1)->transform()->position(), {5, 5, 5}, "no rebuild until armed again");
    chain->SetCanCheck(true);
    Steps(1);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    ExpectNear(holder->GetChild(1)->transform()->position(), {1.9f, 0, 0}, "re-armed");
}
