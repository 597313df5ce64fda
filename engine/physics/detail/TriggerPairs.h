#pragma once
// Trigger pairs: the overlapping pairs of each step, found with exact shape tests (swept along the step's
// motion) among the candidates BulletWorld's trees give, compared with the last step's set and told to both
// sides' objects as OnTriggerExit, OnTriggerEnter and OnTriggerStay. A collider that leaves the world ends
// its pairs at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Budget.h"

namespace engine {
class Collider;
class Engine;
class GameObject;

namespace detail {

class BulletWorld;
struct ColliderRecord;

// An overlapping collider pair, ordered by handle so each pair has one form.
struct TriggerPair {
    Ref<Collider> a;
    Ref<Collider> b;
    static uint64_t Key(const Ref<Collider>& r) { return (uint64_t(r.rawIndex()) << 32) | r.rawGeneration(); }
    static TriggerPair Of(const Ref<Collider>& x, const Ref<Collider>& y) {
        return Key(x) < Key(y) ? TriggerPair{x, y} : TriggerPair{y, x};
    }
    bool Involves(const Ref<Collider>& r) const { return a == r || b == r; }
    bool operator<(const TriggerPair& o) const {
        const uint64_t ka = Key(a), ko = Key(o.a);
        return ka != ko ? ka < ko : Key(b) < Key(o.b);
    }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

class TriggerPairs {
public:
    TriggerPairs(Engine& engine, BulletWorld& bullet, const PhysicsBudget& budget);
    TriggerPairs(const TriggerPairs&) = delete;
    TriggerPairs& operator=(const TriggerPairs&) = delete;

    // This step's overlapping pairs. Only what changed since the last step (`moved`: moved, placed,
    // re-shaped) looks for partners; a pair whose two sides both stayed still is decided as before and
    // carries over.
    void Find(const std::vector<ColliderRecord*>& moved);
    // Exits first, then enters, then a stay for every pair of this step. A callback may end pairs (by
    // deactivating, disabling or destroying); their exits go out at once and their later events are dropped.
    void Dispatch();

    // The collider's pairs end now: OnTriggerExit to each side still active.
    void EndPairsOf(const Ref<Collider>& ref);
    // The collider's pairs end without a callback (a collider being freed).
    void DropPairsOf(const Ref<Collider>& ref);

    size_t count() const { return pairs_.size(); }
    void CheckBudgets(const PhysicsBudget& budget) const;

private:
    enum class Event { Enter, Stay, Exit };

    void Query(ColliderRecord& q);
    void TestPair(ColliderRecord& q, ColliderRecord& o);
    bool Current(const TriggerPair& p) const;
    void Send(Event e, const TriggerPair& p);
    void Notify(Collider* self, Event e, Collider* other);
    void NotifyObject(GameObject* o, Event e, Collider* other);

    Engine& engine_;
    BulletWorld& bullet_;
    // pairs_ holds the last finished step's set (sorted), found_ this step's while it is being built; the
    // event lists are reused every step.
    std::vector<TriggerPair> pairs_;
    std::vector<TriggerPair> found_;
    std::vector<TriggerPair> exits_;
    std::vector<TriggerPair> enters_;
    std::vector<TriggerPair> stays_;
    std::vector<TriggerPair> ended_;  // pairs of colliders that left the world, being told (EndPairsOf)
    // Pairs found only by sweeping this step's motion (apart at its end), and the previous step's.
    std::vector<TriggerPair> passedThrough_;
    std::vector<TriggerPair> lastPassedThrough_;
};

}  // namespace detail
}  // namespace engine
