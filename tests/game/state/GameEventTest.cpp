// GameEvent's channels: order, removal by (object, method) identity, removal during a raise, listeners
// added during a raise, and listeners whose object was destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/state/GameEvent.h"

using engine::GameObject;

namespace {

// The listeners have no link to the fixture, so they report to this one list. It is static and
// outlives each test, which is why SetUp clears it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Each method leaves a different mark for the same object, such as "A", "A.other" or "A:Chip", so
// the list shows which method was called as well as on whom.
class EarComponent : public engine::Component {
    ENGINE_COMPONENT(EarComponent)
public:
    std::function<void(EarComponent*)> onHear;  // runs inside the listener, after recording
    void Hear() {
        Heard().push_back(gameObject()->name());
        if (onHear) onHear(this);
    }
    void HearOther() { Heard().push_back(gameObject()->name() + ".other"); }
    void HearFood(FoodTag tag) { Heard().push_back(gameObject()->name() + ":" + std::string(FoodTagName(tag))); }
};
ENGINE_DEFINE_TYPE(EarComponent)

// A listener that is no scene object; it lives as long as its owner object says.
struct PlainListener {
    std::string name;
    void Hear() { Heard().push_back(name); }
};

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }

    EarComponent* MakeEar(const std::string& name) {
        return GameObject::Create(name)->AddComponent<EarComponent>();
    }

    engine::Engine engine;
    GameEventChannel<> channel;
};

}  // namespace

TEST_F(GameEventTest, FourListenersAreCalledInTheOrderTheyWereAdded) {
    auto* events = GameObject::Create("Events")->AddComponent<GameEvent>();
    // The names are out of alphabetical order, so a channel that sorted its listeners would fail.
    for (const char* name : {"C", "A", "D", "B"}) events->OnClickReturn.AddListener(MakeEar(name), &EarComponent::Hear);
    events->OnClickReturn.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"C", "A", "D", "B"}));
    // The other channels are separate lists.
    events->OnRunComplete.Invoke();
    EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(GameEventTest, TheBuyPanelChannelCarriesItsFood) {
    GameEventChannel<FoodTag> buy;
    buy.AddListener(MakeEar("Panel"), &EarComponent::HearFood);
    // Two different foods in a row show that the value comes from each raise and is not kept from
    // the first.
    buy.Invoke(FoodTag::Chip);
    buy.Invoke(FoodTag::Doughnut);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Panel:Chip", "Panel:Doughnut"}));
}

TEST_F(GameEventTest, AFreshPairForTheSameObjectAndMethodRemovesTheRegistration) {
    EarComponent* a = MakeEar("A");
    EarComponent* b = MakeEar("B");
    channel.AddListener(a, &EarComponent::Hear);
    channel.AddListener(a, &EarComponent::HearOther);
    channel.AddListener(b, &EarComponent::Hear);

    // The pair is written out again here: no handle from AddListener is needed, because the match
    // is on object and method. Of the three registrations, A.other shares the object and B shares
    // the method, and both must stay.
    channel.RemoveListener(a, &EarComponent::Hear);
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.other", "B"})) << "only that object's that method goes";

    // Removing what is not there changes nothing.
    Heard().clear();
    channel.RemoveListener(a, &EarComponent::Hear);
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.other", "B"}));
}

TEST_F(GameEventTest, AListenerAddedTwiceNeedsTwoRemovals) {
    EarComponent* a = MakeEar("A");
    channel.AddListener(a, &EarComponent::Hear);
    channel.AddListener(a, &EarComponent::Hear);
    // The same pair may be registered more than once, and one removal takes away one entry. Code
    // that adds a listener twice therefore has to remove it twice.
    channel.RemoveListener(a, &EarComponent::Hear);
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A"}));
    channel.RemoveListener(a, &EarComponent::Hear);
    EXPECT_EQ(channel.listenerCount(), 0);
}

TEST_F(GameEventTest, RemovalDuringARaiseCallsEveryOtherListenerOnce) {
    struct Row {
        const char* what;
        std::vector<std::string> removedByB;  // B removes these while it runs
        std::vector<std::string> first;       // heard in the raise
        std::vector<std::string> second;      // heard in the next raise
    };
    // A removal counts at once for listeners not yet reached: C is removed before its turn and
    // stays silent. An earlier one has already been heard and is missing only from the next raise.
    // The first row catches a list that closes the gap while it is walked: C would slide into B's
    // place and the step to the next position would skip it.
    const Row rows[] = {
        {"itself", {"B"}, {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"an earlier one", {"A"}, {"A", "B", "C", "D"}, {"B", "C", "D"}},
        {"a later one", {"C"}, {"A", "B", "D"}, {"A", "B", "D"}},
        {"itself and the next two", {"B", "C", "D"}, {"A", "B"}, {"A"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new channel and new ears for each row keep earlier removals out of the result.
        GameEventChannel<> ch;
        std::map<std::string, EarComponent*> ears;
        for (const char* name : {"A", "B", "C", "D"}) {
            ears[name] = MakeEar(name);
            ch.AddListener(ears[name], &EarComponent::Hear);
        }
        ears["B"]->onHear = [&](EarComponent*) {
            for (const auto& name : r.removedByB) ch.RemoveListener(ears[name], &EarComponent::Hear);
        };
        Heard().clear();
        ch.Invoke();
        EXPECT_EQ(Heard(), r.first);
        // The hook is taken off so that the second raise shows the effect of the first and removes
        // nothing itself.
        ears["B"]->onHear = nullptr;
        Heard().clear();
        ch.Invoke();
        EXPECT_EQ(Heard(), r.second);
    }
}

TEST_F(GameEventTest, AListenerAddedDuringARaiseIsCalledFromTheNextRaise) {
    EarComponent* a = MakeEar("A");
    EarComponent* late = MakeEar("Late");
    channel.AddListener(a, &EarComponent::Hear);
    a->onHear = [&](EarComponent* self) {
        // The raise already under way must not pick this entry up, or "Late" would be heard in it.
        // The hook clears itself so that the second raise does not add it again.
        channel.AddListener(late, &EarComponent::Hear);
        self->onHear = nullptr;
    };
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A"}));
    channel.Invoke();
    // The list is not cleared between the raises: the first "A" belongs to the first raise, "A"
    // and "Late" to the second.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A", "A", "Late"}));
}

TEST_F(GameEventTest, AListenerWhoseObjectWasDestroyedIsSkippedAndDropped) {
    EarComponent* a = MakeEar("A");
    EarComponent* gone = MakeEar("Gone");
    EarComponent* c = MakeEar("C");
    for (EarComponent* e : {a, gone, c}) channel.AddListener(e, &EarComponent::Hear);

    engine::Destroy(gone->gameObject());
    channel.Invoke();  // destruction waits for the end of the frame: still listening
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A", "Gone", "C"}));

    engine.Frame(1.0f / 60);
    Heard().clear();
    // The count falls to 2 before the next raise, so counting already leaves out destroyed
    // listeners.
    EXPECT_EQ(channel.listenerCount(), 2);
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A", "C"}));

    // A new object may take the freed memory; the dropped entry must not answer for it.
    EarComponent* newcomer = MakeEar("New");
    channel.AddListener(newcomer, &EarComponent::Hear);
    // The removal has to find the newcomer's own entry, so this add and remove must leave the
    // channel as it was.
    channel.RemoveListener(newcomer, &EarComponent::Hear);
    Heard().clear();
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(GameEventTest, APlainListenerFollowsTheOwnerItWasAddedWith) {
    PlainListener owned{"Owned"};
    PlainListener free{"Free"};
    GameObject* view = GameObject::Create("View");
    // A plain object cannot tell the channel that it has gone, so the third argument names a scene
    // object whose life it follows. Without an owner, the registration lasts until it is removed,
    // and the caller has to do that before the listener dies.
    channel.AddListener(&owned, &PlainListener::Hear, view);
    channel.AddListener(&free, &PlainListener::Hear);
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Owned", "Free"}));

    engine::Destroy(view);
    engine.Frame(1.0f / 60);
    Heard().clear();
    channel.Invoke();
    // The "Owned" object itself still exists here; its registration ended because the view was
    // destroyed.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Free"}));

    channel.RemoveListener(&free, &PlainListener::Hear);
    EXPECT_EQ(channel.listenerCount(), 0);
}

TEST_F(GameEventTest, RemovingEveryListenerWorksInsideAndOutsideARaise) {
    for (const char* name : {"A", "B", "C"}) channel.AddListener(MakeEar(name), &EarComponent::Hear);
    channel.RemoveAllListeners();
    channel.Invoke();
    EXPECT_TRUE(Heard().empty());

    EarComponent* a = MakeEar("A");
    channel.AddListener(a, &EarComponent::Hear);
    channel.AddListener(MakeEar("B"), &EarComponent::Hear);
    // B has not been called yet when A empties the channel, so it must not be heard in this raise
    // either.
    a->onHear = [&](EarComponent*) { channel.RemoveAllListeners(); };
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(channel.listenerCount(), 0);
}

TEST_F(GameEventTest, AListenerThatThrowsLeavesTheChannelUsable) {
    EarComponent* thrower = MakeEar("Thrower");
    thrower->onHear = [](EarComponent*) { throw std::runtime_error("listener failed"); };
    channel.AddListener(thrower, &EarComponent::Hear);
    std::vector<EarComponent*> ears;
    // With the thrower the channel holds 1001 entries, and none of these 1000 is reached in the
    // first raise.
    for (int i = 0; i < 1000; ++i) {
        ears.push_back(MakeEar("Ear"));
        channel.AddListener(ears.back(), &EarComponent::Hear);
    }
    EXPECT_THROW(channel.Invoke(), std::runtime_error);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Thrower"})) << "the throw ends that raise";

    // Removals after the throw take effect at once and their entries go.
    channel.RemoveListener(thrower, &EarComponent::Hear);
    // One thousand removals, the thrower and 999 ears, leave only ears[999]. The stored count must
    // fall to 1 as well: a channel that still believed itself inside the interrupted raise could
    // hide the removed entries but keep them stored.
    for (int i = 0; i < 999; ++i) channel.RemoveListener(ears[i], &EarComponent::Hear);
    EXPECT_EQ(channel.listenerCount(), 1);
    EXPECT_EQ(channel.storedCount(), 1u);

    // A destroyed listener is dropped by the next raise; the living one still hears it.
    EarComponent* late = MakeEar("Late");
    channel.AddListener(late, &EarComponent::Hear);
    engine::Destroy(late->gameObject());
    engine.Frame(1.0f / 60.0f);
    Heard().clear();
    channel.Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Ear"}));
    // The raise dropped the entry of the destroyed "Late" from storage instead of just skipping
    // it, so dead registrations do not pile up.
    EXPECT_EQ(channel.storedCount(), 1u);
}
