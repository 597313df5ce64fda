// Click listeners stored in a template call the named method of their target, are copied with the button
// and point at the copy's target; listeners added by code stay with the button they were added to.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;
using Lines = std::vector<std::string>;

namespace {

Lines& Calls() {
    static Lines calls;
    return calls;
}

class StorePanel : public Component {
    ENGINE_COMPONENT(StorePanel)
public:
    static void Describe(Fields& f) { f.Method("OnClickClose", &StorePanel::OnClickClose); }
    void OnClickClose() { Calls().push_back(gameObject()->parent()->name() + "/" + name() + ".OnClickClose"); }
};
ENGINE_DEFINE_TYPE(StorePanel)

// A panel template: the close button calls the panel's OnClickClose, then a second, broken listener.
constexpr const char* kPanel = R"({"name": "Store", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "StorePanel"}],
  "children": [
    {"name": "CloseBtn", "rect": {"sizeDelta": [200, 100]},
     "components": [{"type": "Image", "sprite": "rounded"},
                    {"type": "Button", "clickListeners": [
                        {"target": {"ref": "", "component": "StorePanel"}, "method": "OnClickClose"}]}]}]})";

class ButtonListenerTest : public ui_test::UiFixture {
protected:
    ButtonListenerTest() {
        TypeRegistry::Get<StorePanel>();
        Calls().clear();
        canvas = MakeCanvas();
        file = ReadTemplateText(kPanel, "Store.json");
    }
    // A copy of the template under a holder named `holder`, so calls say which copy answered.
    Button* Copy(const char* holder, const GameObject* original) {
        GameObject* h = MakeRect(holder, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject* copy = Instantiate(original, h->transform());
        return copy->FindChild("CloseBtn")->GetComponent<Button>();
    }
    GameObject* canvas = nullptr;
    std::unique_ptr<ObjectContainer> file;
};

TEST_F(ButtonListenerTest, StoredListenerCallsTheNamedMethodOfItsCopiedTarget) {
    Button* first = Copy("A", file->roots()[0].get());
    int codeClicks = 0;
    first->onClick.AddListener([&] { ++codeClicks; });
    Tap({540, 960});
    EXPECT_EQ(Calls(), Lines{"A/Store.OnClickClose"});
    EXPECT_EQ(codeClicks, 1);

    // A copy of the live copy: the stored listener comes along and targets the new panel; the code one does not.
    first->gameObject()->parent()->SetActive(false);
    Button* second = Copy("B", first->gameObject()->parent());
    second->gameObject()->parent()->SetActive(true);
    Calls().clear();
    Tap({540, 960});
    EXPECT_EQ(Calls(), Lines{"B/Store.OnClickClose"});
    EXPECT_EQ(codeClicks, 1);
    EXPECT_EQ(second->onClick.listenerCount(), 0);
}

TEST_F(ButtonListenerTest, BadStoredListenersAreLoggedAndTheRestStillRun) {
    Button* b = Copy("A", file->roots()[0].get());
    StorePanel* panel = b->gameObject()->parent()->GetComponent<StorePanel>();
    b->clickListeners.push_back({panel, "NoSuchMethod"});
    b->clickListeners.push_back({nullptr, "OnClickClose"});
    b->clickListeners.push_back({panel, "OnClickClose"});
    CaptureLogSink logs;
    b->Click();
    EXPECT_TRUE(logs.Has(LogLevel::Error, "has no callable method \"NoSuchMethod\""));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "has no target"));
    EXPECT_EQ(Calls(), (Lines{"A/Store.OnClickClose", "A/Store.OnClickClose"}));
}

TEST_F(ButtonListenerTest, CodeListenersAreRemovedByIdentity) {
    Button* b = Copy("A", file->roots()[0].get());
    int a = 0, c = 0;
    const ListenerId first = b->onClick.AddListener([&] { ++a; });
    b->onClick.AddListener([&] { ++c; });
    b->onClick.RemoveListener(first);
    b->Click();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 1);
}

}  // namespace
