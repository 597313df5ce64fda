// The UI event bus, event arguments and open parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "view/EventArg.h"
#include "view/VL_UIEventManager.h"
#include "view/VL_ViewData.h"
#include "view/ViewErrors.h"

namespace {

using Lines = std::vector<std::string>;

// Each call appends the receiver's name to a shared list, so the list shows who was called and in
// what order. Handlers are bound by the receiver's address, so a Listener has to outlive the sends
// that reach it.
struct Listener {
    std::string name;
    Lines* out;
    void OnEvent(const EventArg&) { out->push_back(name); }
};

// The handlers are bound as b, a, lambda so that neither name order nor address order can pass for
// registration order.
TEST(UIEventBus, KeepsRegistrationOrderAndRefusesDuplicatesPerCode) {
    Lines calls;
    Listener a{"a", &calls}, b{"b", &calls};
    VL_UIEventManager bus;
    // Kept in one variable because equality goes by the wrapped callback: copies of this object
    // are equal, while wrapping the function again would give a different handler.
    const VL_EventCallback lambda([&calls](const EventArg&) { calls.push_back("lambda"); });

    bus.BindEvent(1, {&b, &Listener::OnEvent});
    bus.BindEvent(1, {&a, &Listener::OnEvent});
    bus.BindEvent(1, lambda);
    bus.BindEvent(1, {&b, &Listener::OnEvent});  // same receiver and method: already there
    bus.BindEvent(1, lambda);                    // a copy of a registered callback: already there
    bus.BindEvent(2, {&b, &Listener::OnEvent});  // another code keeps its own list

    bus.SendEvent(1);
    // The repeated bindings neither add a second call nor move b to the end.
    EXPECT_EQ(calls, (Lines{"b", "a", "lambda"}));
    calls.clear();
    bus.SendEvent(2);
    EXPECT_EQ(calls, (Lines{"b"}));
}

// The same function object is wrapped twice, and each wrapping has its own identity, so both are
// kept and one send raises the counter to 2. To unbind such a handler later, keep the
// VL_EventCallback it was bound with.
TEST(UIEventBus, CallbacksMadeFromSeparateFunctionObjectsAreDifferent) {
    int calls = 0;
    VL_UIEventManager bus;
    auto fn = [&calls](const EventArg&) { ++calls; };
    bus.BindEvent(5, VL_EventCallback(fn));
    bus.BindEvent(5, VL_EventCallback(fn));
    bus.SendEvent(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bus.HandlerCount(5), 2);
}

TEST(UIEventBus, UnbindRemovesTheEqualHandlerAndIgnoresUnknownOnes) {
    Lines calls;
    Listener a{"a", &calls}, b{"b", &calls};
    VL_UIEventManager bus;
    bus.BindEvent(1, {&a, &Listener::OnEvent});
    bus.BindEvent(1, {&b, &Listener::OnEvent});
    // A handler built afresh from the same receiver and method equals the bound one, so the caller
    // need not keep the original.
    bus.UnBindEvent(1, {&a, &Listener::OnEvent});
    bus.UnBindEvent(1, {&a, &Listener::OnEvent});  // gone already
    bus.UnBindEvent(9, {&b, &Listener::OnEvent});  // a code without a list
    bus.SendEvent(1);
    bus.SendEvent(9);  // no handlers: nothing
    EXPECT_EQ(calls, (Lines{"b"}));
}

TEST(UIEventBus, EveryHandlerOfASendGetsTheSameArgument) {
    std::vector<const EventArg*> seen;
    VL_UIEventManager bus;
    // Only the argument's address is stored. The addresses are compared after the send but not
    // followed, since the argument need not live on by then.
    for (int i = 0; i < 2; ++i) bus.BindEvent(3, VL_EventCallback([&seen](const EventArg& e) { seen.push_back(&e); }));
    bus.SendEvent(3, 7, "x");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
}

TEST(UIEventBus, SendingWithoutValuesGivesEmptyValues) {
    VL_UIEventManager bus;
    // The three start values differ from the expected empty ones, so the checks also fail if the
    // handler is not called at all.
    int number = -1;
    std::string text = "unset";
    const void* pointer = &number;
    bus.BindEvent(4, VL_EventCallback([&](const EventArg& e) {
        number = e.GetValue<int>();
        text = e.GetValue<std::string>(0);
        // Index 3 lies past the end of an argument that holds nothing, and reading it still gives
        // null.
        pointer = e.GetValue<engine::GameObject*>(3);
    }));
    bus.SendEvent(4);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(pointer, nullptr);
}

// A handler that changes its own code's list while it is being sent.
struct ChangeCase {
    const char* name;
    bool addInstead;  // register a new handler instead of removing itself
};

class UIEventBusChange : public ::testing::TestWithParam<ChangeCase> {};

// The list is first, changer, after. The changer finishes its own body, then the bus notices that
// the list has changed and throws, so neither "after" nor a newly added handler runs in that send.
TEST_P(UIEventBusChange, StopsTheSendAfterTheChangingHandlerWithAnError) {
    Lines calls;
    VL_UIEventManager bus;
    bus.BindEvent(1, VL_EventCallback([&calls](const EventArg&) { calls.push_back("first"); }));
    // A lambda cannot name the callback that wraps it, so it reaches it through this pointer. It
    // must be set before the send, and the callback has to live until the send ends.
    VL_EventCallback* self = nullptr;
    VL_EventCallback changer([&](const EventArg&) {
        calls.push_back("changer");
        if (GetParam().addInstead)
            bus.BindEvent(1, VL_EventCallback([&calls](const EventArg&) { calls.push_back("added"); }));
        else
            bus.UnBindEvent(1, *self);
    });
    self = &changer;
    bus.BindEvent(1, changer);
    bus.BindEvent(1, VL_EventCallback([&calls](const EventArg&) { calls.push_back("after"); }));

    EXPECT_THROW(bus.SendEvent(1), VL_InvalidOperationError);
    // Both cases give the same list: "first" had already run, and its effect is not undone by the
    // error.
    EXPECT_EQ(calls, (Lines{"first", "changer"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UIEventBusChange,
                         ::testing::Values(ChangeCase{"RemovesItself", false}, ChangeCase{"AddsToItsCode", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The check is per code: binding under code 2 leaves the list of code 1 as it was, so the running
// send goes on to its last handler.
TEST(UIEventBus, HandlerMayRegisterUnderAnotherCodeDuringASend) {
    Lines calls;
    VL_UIEventManager bus;
    bus.BindEvent(1, VL_EventCallback([&](const EventArg&) {
        calls.push_back("one");
        bus.BindEvent(2, VL_EventCallback([&calls](const EventArg&) { calls.push_back("two"); }));
    }));
    bus.BindEvent(1, VL_EventCallback([&calls](const EventArg&) { calls.push_back("one-after"); }));
    EXPECT_NO_THROW(bus.SendEvent(1));
    EXPECT_EQ(calls, (Lines{"one", "one-after"}));
    bus.SendEvent(2);
    // The handler bound during the first send runs only when its own code is sent.
    EXPECT_EQ(calls, (Lines{"one", "one-after", "two"}));
}

// The error escapes the send; where a hook sends, the engine's guard turns it into an error log.
class SendingComponent : public engine::Component {
    ENGINE_COMPONENT(SendingComponent)
public:
    // Not owned. While it is null, Update does nothing, so the component can take part in frames
    // before and after the test's send.
    VL_UIEventManager* bus = nullptr;
    void Update() override {
        if (bus) bus->SendEvent(8);
    }
};
ENGINE_DEFINE_TYPE(SendingComponent)

TEST(UIEventBus, ErrorInsideAHookBecomesAnErrorLog) {
    // Declared before the engine so that it is destroyed after it and outlives everything the
    // engine logs.
    engine::CaptureLogSink logs;
    engine::Engine engine;
    VL_UIEventManager bus;
    VL_EventCallback* self = nullptr;
    // Removing the only handler counts as a change too, even though no other handler was left to
    // run.
    VL_EventCallback leaver([&](const EventArg&) { bus.UnBindEvent(8, *self); });
    self = &leaver;
    bus.BindEvent(8, leaver);
    auto* sender = engine::GameObject::Create("Sender")->AddComponent<SendingComponent>();
    sender->bus = &bus;
    // One frame calls Update, which sends code 8. The error the bus throws is caught around the
    // hook, so Frame itself returns normally.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "changed while the code was being sent"), 1);
    // The bus is declared after the engine and so is destroyed first; clearing the pointer keeps
    // the component from holding a dead one.
    sender->bus = nullptr;
}

TEST(EventArgValues, ReadsByTypeWithEmptyValuesPastTheEnd) {
    const EventArg arg(10, "text", nullptr, 2.5f);
    // Without an index, GetValue reads index 0.
    EXPECT_EQ(arg.GetValue<int>(), 10);
    EXPECT_EQ(arg.GetValue<std::string>(1), "text");
    EXPECT_EQ(arg.GetValue<engine::GameObject*>(2), nullptr);  // a stored none
    EXPECT_EQ(arg.GetValue<float>(3), 2.5f);
    // Four values fill indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(arg.GetValue<int>(4), 0);  // past the end
    // Types have to match: the stored int 10 is not converted to float but refused.
    EXPECT_THROW(arg.GetValue<float>(0), VL_TypeMismatchError);
    // Only reading past the end is lenient; a negative index throws.
    EXPECT_THROW(arg.GetValue<int>(-1), std::out_of_range);
}

// Unlike EventArg, this carrier throws for an index past the end: with two values, 0 and 1 are
// valid and 2 is refused, with or without a type.
TEST(ViewDataValues, ReadsByIndexAndRefusesOutOfRange) {
    const VL_ViewData data("reward", 10, "a string");
    EXPECT_EQ(data.code, "reward");
    // The literal is stored as a std::string, not as a character pointer; otherwise this any_cast
    // would throw.
    EXPECT_EQ(std::any_cast<std::string>(data.GetValue(1)), "a string");
    EXPECT_EQ(data.GetValue<int>(), 10);
    EXPECT_THROW(data.GetValue(2), std::out_of_range);
    EXPECT_THROW(data.GetValue<int>(2), std::out_of_range);
    EXPECT_THROW(data.GetValue(-1), std::out_of_range);
    EXPECT_THROW(data.GetValue<std::string>(0), VL_TypeMismatchError);

    const VL_ViewData withNone("none", nullptr);
    // A stored nullptr can be read as an object pointer and gives null rather than a type
    // mismatch.
    EXPECT_EQ(withNone.GetValue<engine::GameObject*>(), nullptr);
}

// Objects travel as what they are: read back as a base class, as a Ref or from a Ref, for both carriers.
template <class Carrier>
Carrier MakeCarrier(engine::Button* button, engine::Ref<engine::Button> ref);
// Both specialisations put the pointer at index 0 and the Ref at index 1, so the typed test can
// use the same indices for either carrier.
template <>
EventArg MakeCarrier<EventArg>(engine::Button* button, engine::Ref<engine::Button> ref) {
    return EventArg(button, ref);
}
// The first argument is the code, which is not counted among the values; the button is still index
// 0.
template <>
VL_ViewData MakeCarrier<VL_ViewData>(engine::Button* button, engine::Ref<engine::Button> ref) {
    return VL_ViewData("button", button, ref);
}

template <class Carrier>
class ObjectValues : public ::testing::Test {};
using Carriers = ::testing::Types<EventArg, VL_ViewData>;
// Runs every test of this suite once for each carrier type, so a rule checked here holds for both.
TYPED_TEST_SUITE(ObjectValues, Carriers);

TYPED_TEST(ObjectValues, ReadAsAnyClassTheObjectIsAndThroughRefs) {
    engine::Engine engine;
    engine::Button* button = engine::GameObject::Create("Btn", nullptr, true)->AddComponent<engine::Button>();
    const TypeParam values = MakeCarrier<TypeParam>(button, engine::Ref<engine::Button>(button));

    // The template keyword is needed because the type of values depends on TypeParam; without it
    // the < would be parsed as a comparison.
    EXPECT_EQ(values.template GetValue<engine::Button*>(0), button);
    EXPECT_EQ(values.template GetValue<engine::Component*>(0), button);
    EXPECT_EQ(values.template GetValue<engine::Selectable*>(0), button);
    EXPECT_EQ(values.template GetValue<const engine::Object*>(0), button);
    EXPECT_EQ(values.template GetValue<engine::IPointerClickHandler*>(0), button);  // an interface
    // The conversion also works the other way: a stored pointer can be read as a Ref, even to a
    // base class.
    EXPECT_EQ(values.template GetValue<engine::Ref<engine::Component>>(0).Get(), button);
    EXPECT_EQ(values.template GetValue<engine::Button*>(1), button);  // a Ref read as a pointer
    EXPECT_EQ(values.template GetValue<engine::Component*>(1), button);
    // A class the object is not, and a type that is no object at all, stay mismatches.
    EXPECT_THROW(values.template GetValue<engine::Image*>(0), VL_TypeMismatchError);
    EXPECT_THROW(values.template GetValue<engine::Image*>(1), VL_TypeMismatchError);
    EXPECT_THROW(values.template GetValue<int>(0), VL_TypeMismatchError);

    // Once the object is gone its Ref reads as none.
    engine::Destroy(button->gameObject());
    // Destroy only marks the object; the frame carries the destruction out, and after that the Ref
    // reads as null.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(values.template GetValue<engine::Component*>(1), nullptr);
}

}  // namespace
