// What game code does again and again in play — a routine per pop-up, a delayed call per runner, a listener
// added on enable and removed on disable — must stop allocating once the most that run at once have been
// seen, and must still behave: routines finish, delayed calls land, listeners keep their order.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/base/ListenerList.h"
#include "engine/base/Signal.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

class Popper : public Component {
    ENGINE_COMPONENT(Popper)
public:
    int started = 0, finished = 0, invoked = 0;
    Routine Fly(int frames) {
        ++started;
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        co_await Seconds{0.05f};
        ++finished;
    }
    void Land() { ++invoked; }
    void Update() override {
        StartRoutine(Fly(3 + started % 5));  // frames of two sizes' worth of state, overlapping
        Invoke(&Popper::Land, 0.1f);
    }
};
ENGINE_DEFINE_TYPE(Popper)

TEST(SteadyStateAllocation, RoutinesStartedEveryFrameAndMemberInvokesAllocateNothingOnceWarm) {
    Engine engine;
    Popper* popper = GameObject::Create("P")->AddComponent<Popper>();
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    const int finishedBefore = popper->finished, invokedBefore = popper->invoked;
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 300; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(popper->finished - finishedBefore, 300) << "one routine finishes per frame";
    EXPECT_EQ(popper->invoked - invokedBefore, 300) << "one delayed call lands per frame";
}

struct Call {
    std::vector<int>* out = nullptr;
    int value = 0;
    void operator()() const { out->push_back(value); }
};

TEST(SteadyStateAllocation, AListenerAddedAndRemovedAgainAndAgainAllocatesNothingAndKeepsTheOrder) {
    std::vector<int> heard;
    heard.reserve(64);
    ListenerList<Call> list;
    const ListenerKey first = ListenerKey::Unique(), last = ListenerKey::Unique();
    list.Add(Call{&heard, 1}, first);
    list.Add(Call{&heard, 3}, last);
    auto churn = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            std::array<ListenerKey, 9> keys;  // new listeners each round, as new runners come out
            for (ListenerKey& k : keys) k = ListenerKey::Unique();
            for (const ListenerKey& k : keys) list.Add(Call{&heard, 2}, k);
            for (const ListenerKey& k : keys) list.RemoveFirst(k);
        }
    };
    churn(10);
    testing_support::StartCountingAllocations();
    churn(100);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);

    list.RemoveFirst(first);
    list.Add(Call{&heard, 4}, ListenerKey::Unique());
    list.Raise();
    EXPECT_EQ(heard, (std::vector<int>{3, 4})) << "in the order they were added";
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.storedCount(), 2u);
}

}  // namespace

struct Panel {
    std::vector<int> heard;
    void OnValue(int v) { heard.push_back(v); }
    void OnOther(int v) { heard.push_back(-v); }
};

// A panel listens while it shows and stops when it hides: a method listener is held without a function
// object of its own, so showing it again costs nothing once the list has had its room.
TEST(SteadyStateAllocation, AMethodListenerOnASignalAllocatesNothingAndIsCalledWithItsArguments) {
    Panel panel;
    panel.heard.reserve(64);
    Signal<int> changed;
    changed.AddListener(&panel, &Panel::OnOther);
    for (int i = 0; i < 3; ++i) {
        changed.AddListener(&panel, &Panel::OnValue);
        changed.RemoveListener(&panel, &Panel::OnValue);
    }
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) {
        changed.AddListener(&panel, &Panel::OnValue);
        changed.RemoveListener(&panel, &Panel::OnValue);
    }
    changed.AddListener(&panel, &Panel::OnValue);
    changed.Invoke(7);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(panel.heard, (std::vector<int>{-7, 7})) << "in the order they were added";
    changed.RemoveListener(&panel, &Panel::OnOther);
    changed.Invoke(8);
    EXPECT_EQ(panel.heard, (std::vector<int>{-7, 7, 8}));
}
