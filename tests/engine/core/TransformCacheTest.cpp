// Cached world values of transforms: every ancestor change reaches them, and both watchers hear of it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

using namespace engine;

namespace {

// The world matrix from scratch: the local TRS of every ancestor, multiplied down.
glm::mat4 WorldFromScratch(const Transform* t) {
    // The parent's matrix stands on the left, so a point goes through this transform's own local
    // matrix first and the root's last. The recursion ends at a transform without a parent, whose
    // local matrix is already its world matrix.
    const glm::mat4 local = TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? WorldFromScratch(t->parent()) * local : local;
}

// Holds the world values a transform reports against values rebuilt from local parts alone, so a
// stale cached value cannot agree by coming from the same source. Its reads also bring the
// transform up to date, which the tests use to set up the next change.
void ExpectMatches(const Transform* t) {
    const glm::mat4 m = WorldFromScratch(t);
    // glm matrices are indexed column first, so [c][r] is column c, row r, and the translation
    // compared below is column 3.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(t->localToWorldMatrix()[c][r], m[c][r], 1e-4f) << c << "," << r;
    EXPECT_LT(glm::length(t->position() - glm::vec3(m[3])), 1e-4f);
    // The rotation is composed from the quaternions rather than taken out of the matrix: under an
    // uneven scale such as (2, 1, 0.5) the matrix columns are neither unit length nor, in general,
    // perpendicular. Walking upwards, each ancestor multiplies from the left.
    glm::quat rotation = t->localRotation();
    for (const Transform* p = t->parent(); p; p = p->parent()) rotation = p->localRotation() * rotation;
    EXPECT_LT(glm::length(t->forward() - Forward(rotation)), 1e-4f);
    EXPECT_LT(glm::length(t->up() - Up(rotation)), 1e-4f);
}

// Keeps the cookie of every call in order, so the length tells how often the watcher was called
// and the values tell for which registration.
struct CountingWatcher : TransformWatcher {
    std::vector<uint32_t> told;
    void OnTransformMoved(Transform&, uint32_t cookie) override { told.push_back(cookie); }
};

}  // namespace

TEST(TransformCache, EveryAncestorChangeReachesValuesReadBefore) {
    Engine engine;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    Transform* t = leaf->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({0, 30, 0});
    using Change = void (*)(Transform*);
    // The rows run in order on the same three objects and their effects add up. The last row
    // depends on the two before it, which put root and mid back to the identity. The lambdas
    // capture nothing, as a plain function pointer requires, and reach root and mid through the
    // leaf.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"root moves", [](Transform* x) { x->root()->Translate({5, 0, -2}); }},
        {"root turns", [](Transform* x) { x->root()->Rotate({0, 90, 0}); }},
        {"mid scales unevenly", [](Transform* x) { x->parent()->SetLocalScale({2, 1, 0.5f}); }},
        {"mid turns in world space", [](Transform* x) { x->parent()->Rotate({20, 0, 10}, true); }},
        {"leaf set in world space", [](Transform* x) { x->SetPosition({-3, 4, 1}); }},
        {"leaf turns", [](Transform* x) { x->Rotate({0, 0, 45}); }},
        {"root placed back at the origin", [](Transform* x) {
             // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
             x->root()->SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
         }},
        {"mid placed back to the identity", [](Transform* x) {
             // Earlier rows changed only the scale and rotation of mid, so these two are all that
             // needs putting back.
             x->parent()->SetLocalScale({1, 1, 1});
             x->parent()->SetLocalRotation(glm::quat(1, 0, 0, 0));
         }},
        {"leaf moves under unplaced parents", [](Transform* x) { x->Translate({0, 0, 1}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ExpectMatches(t);  // read first, so the caches are fresh when the change comes
        change(t);
        ExpectMatches(t);
        // The middle transform has caches of its own; checking it as well catches a change that
        // reaches the leaf but skips a level, or a leaf change that disturbs its parent.
        ExpectMatches(mid->transform());
    }
}

// A child that changes parents follows its new parent's moves and no longer its old one's, the old
// parent left without children included.
TEST(TransformCache, ReparentedChildFollowsOnlyItsNewParent) {
    Engine engine;
    struct Case {
        const char* name;
        bool toRoot;      // made a root rather than moved under the other parent
        bool keepSibling;  // the old parent keeps another child
    };
    // The four cases cross both flags, so the old parent's list of children is once emptied and
    // once only shortened, for each kind of destination.
    for (const Case c : {Case{"under another parent", false, false}, Case{"under another, sibling left", false, true},
                         Case{"made a root", true, false}, Case{"made a root, sibling left", true, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* oldParent = GameObject::Create("Old");
        GameObject* newParent = GameObject::Create("New");
        oldParent->transform()->SetPosition({10, 0, 0});
        newParent->transform()->SetPosition({0, 5, 0});
        GameObject* child = GameObject::Create("Child", oldParent);
        GameObject* sibling = c.keepSibling ? GameObject::Create("Sibling", oldParent) : nullptr;
        // The old parent is neither turned nor scaled, so the child's world place is 10 + 1 = 11
        // on x.
        child->transform()->SetLocalPosition({1, 0, 0});
        ExpectMatches(child->transform());
        // To stay at (11, 0, 0) the child's local position has to change: under the new parent at
        // (0, 5, 0) it becomes (11, -5, 0).
        child->transform()->SetParent(c.toRoot ? nullptr : newParent->transform());
        EXPECT_EQ(child->transform()->parent(), c.toRoot ? nullptr : newParent->transform());
        // This read also leaves the child up to date after the change of parent, so a move of the
        // old parent that still reached it would show.
        const glm::vec3 before = child->transform()->position();
        EXPECT_LT(glm::length(before - glm::vec3(11, 0, 0)), 1e-5f) << "kept its world place";
        oldParent->transform()->Translate({0, 0, 3});
        oldParent->transform()->Rotate({0, 90, 0});
        EXPECT_LT(glm::length(child->transform()->position() - before), 1e-5f) << "the old parent's move";
        // The child that stayed must still follow the old parent after its neighbour was taken out
        // of the list.
        if (sibling) ExpectMatches(sibling->transform());
        newParent->transform()->Translate({0, 0, -2});
        ExpectMatches(child->transform());
        // Under the new parent the child shifts by that parent's -2 on z; as a root it stays where
        // it was.
        EXPECT_LT(glm::length(child->transform()->position() - before - glm::vec3(0, 0, c.toRoot ? 0.0f : -2.0f)), 1e-5f);
        for (GameObject* o : {oldParent, newParent}) Destroy(o);
        // As a root the child belongs to neither parent, so it has to be destroyed by itself.
        if (c.toRoot) Destroy(child);
        engine.Frame(0.02f);
    }
}

// However the list of children was edited (reordered, inserted into, shortened from either end or the
// middle), a parent's move reaches every child it has and none it lost.
TEST(TransformCache, ParentMovesReachExactlyItsChildrenAfterEdits) {
    Engine engine;
    using Edit = void (*)(std::vector<GameObject*>& kids, GameObject* parent);
    // An edit changes the parent's list, not the vector: k[i] stays the kid created i-th, whatever
    // its sibling index becomes.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"last made first", [](std::vector<GameObject*>& k, GameObject*) { k[3]->transform()->SetAsFirstSibling(); }},
        {"first made last", [](std::vector<GameObject*>& k, GameObject*) { k[0]->transform()->SetAsLastSibling(); }},
        {"middle moved", [](std::vector<GameObject*>& k, GameObject*) { k[1]->transform()->SetSiblingIndex(2); }},
        {"first leaves", [](std::vector<GameObject*>& k, GameObject*) { k[0]->transform()->SetParent(nullptr); }},
        {"middle leaves", [](std::vector<GameObject*>& k, GameObject*) { k[2]->transform()->SetParent(nullptr); }},
        {"last leaves", [](std::vector<GameObject*>& k, GameObject*) { k[3]->transform()->SetParent(nullptr); }},
        {"one comes back first", [](std::vector<GameObject*>& k, GameObject* p) {
             // Leaving, returning and reordering all hit the same child, so an entry left over
             // from its first stay would matter here.
             k[1]->transform()->SetParent(nullptr);
             k[1]->transform()->SetParent(p->transform());
             k[1]->transform()->SetAsFirstSibling();
         }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        GameObject* parent = GameObject::Create("Parent");
        std::vector<GameObject*> kids;
        for (int i = 0; i < 4; ++i) {
            kids.push_back(GameObject::Create("Kid", parent));
            kids.back()->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        }
        edit(kids, parent);
        std::vector<glm::vec3> before;
        // Read after the edit and before the move: this gives the baseline and leaves every kid up
        // to date when the parent moves.
        for (GameObject* k : kids) before.push_back(k->transform()->position());
        parent->transform()->Translate({0, 3, 0});
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            Transform* t = kids[i]->transform();
            ExpectMatches(t);
            // What is expected follows from the parent link itself. After "first leaves", kid 0
            // must shift by nothing and the other three by 3 on y.
            const glm::vec3 moved = t->parent() ? glm::vec3(0, 3, 0) : glm::vec3(0);
            EXPECT_LT(glm::length(t->position() - before[i] - moved), 1e-5f);
        }
        // Kids the edit turned into roots need their own Destroy. This runs before the parent is
        // destroyed because the loop reads the transform of every kid.
        for (GameObject* k : kids)
            if (!k->transform()->parent()) Destroy(k);
        Destroy(parent);
        engine.Frame(0.02f);
    }
}

// A shortcut that skips parents with an identity matrix would get positions right and directions
// wrong, so this holds both against one such parent.
TEST(TransformCache, MirroredParentWhoseMatrixIsTheIdentityStillTurnsItsChildren) {
    Engine engine;
    GameObject* parent = GameObject::Create("Mirror");
    // A half turn about z with x and y mirrored: the matrix is exactly the identity, the rotation is not.
    parent->transform()->SetLocalRotation(glm::quat(0, 0, 0, 1));
    // The half turn is diag(-1, -1, 1); scaling by the same factors cancels it in the matrix but
    // leaves the rotation as it was.
    parent->transform()->SetLocalScale({-1, -1, 1});
    GameObject* child = GameObject::Create("Child", parent);
    child->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_LT(glm::length(child->transform()->position() - glm::vec3(1, 0, 0)), 1e-6f);
    // The position goes through the matrix and stays at x = 1, while the direction follows the
    // rotation alone and points to -x.
    EXPECT_LT(glm::length(child->transform()->right() - glm::vec3(-1, 0, 0)), 1e-6f);
    // The local rotation has to undo the parent's half turn. Storing the identity as it is would
    // leave right() at -x.
    child->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_LT(glm::length(child->transform()->right() - glm::vec3(1, 0, 0)), 1e-6f);
}

TEST(TransformCache, EveryWatcherHearsOwnChangesAndAncestorMovesOnceUntilRead) {
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    Transform* t = child->transform();
    CountingWatcher render, physics, third;
    t->AddWatcher(&render, 7);
    t->AddWatcher(&physics, 9);
    t->AddWatcher(&third, 3);  // any number of watchers, none visited every frame instead

    t->SetLocalPosition({1, 0, 0});
    t->SetLocalScale({2, 2, 2});  // an own change is told even with the caches stale
    // Two setters without a read between them still give two calls, each with the cookie of its
    // own registration.
    EXPECT_EQ(render.told, (std::vector<uint32_t>{7, 7}));
    EXPECT_EQ(physics.told, (std::vector<uint32_t>{9, 9}));
    EXPECT_EQ(third.told, (std::vector<uint32_t>{3, 3}));

    (void)t->position();
    (void)t->rotation();
    parent->transform()->Translate({0, 1, 0});
    parent->transform()->Translate({0, 1, 0});  // unread since the first: not told again
    EXPECT_EQ(render.told.size(), 3u);
    EXPECT_EQ(physics.told.size(), 3u);
    (void)t->localToWorldMatrix();
    // Reading the matrix alone is enough for the next ancestor move to be told, bringing each
    // count from 3 to 4.
    parent->transform()->Rotate({0, 90, 0});
    EXPECT_EQ(render.told.size(), 4u);
    EXPECT_EQ(physics.told.size(), 4u);

    // Removal names the same watcher and cookie as AddWatcher did. The own change after it is told
    // to render as its fifth call, while physics stays at 4.
    t->RemoveWatcher(&physics, 9);
    t->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(render.told.size(), 5u);
    EXPECT_EQ(physics.told.size(), 4u);
}
