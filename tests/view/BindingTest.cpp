// Binding of module fields, event methods and button methods by their registered tags.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/view/ViewTestSupport.h"
#include "view/VL_BindTable.h"

namespace view_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// What a binding error looks like in the log.
struct Logged {
    std::string message;
    // The tests below expect this to be empty for a failed field, "Methods" for a bad method and
    // "Icon" for a list element that lacks its component.
    std::string context;
    bool operator==(const Logged&) const = default;
};
// Lets a failed comparison print the message and context as text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Logged& l) { return os << '"' << l.message << "\" @" << l.context; }

class ITestIface {
public:
    virtual ~ITestIface() = default;
    virtual int Value() const = 0;
};

// ITestIface is unrelated to engine::Component, so filling an ITestIface pointer means reaching
// this second base from a component found on the object.
class IfaceComponent : public engine::Component, public ITestIface {
    ENGINE_COMPONENT(IfaceComponent)
public:
    int Value() const override { return 42; }
};
ENGINE_DEFINE_TYPE(IfaceComponent)

template <class T>
struct MyList : std::vector<T> {};
struct TextList : std::vector<Ref<engine::Text>> {};  // a list, but not generic

// Covers the field kinds that bind without error: Ref and raw pointer, each to a GameObject or a
// component, and a raw pointer to an interface.
class GoodFieldsModule : public VL_AbstractModule {
    VL_MODULE(GoodFieldsModule)
public:
    static void Bind(VL_BindTable<GoodFieldsModule>& t) {
        VL_BIND_PATH(t, mMoneyText, "Top/Money");
        // An empty path means the view's own object, so mSelf gets that object and mConnector the
        // connector sitting on it.
        VL_BIND_PATH(t, mSelf, "");
        VL_BIND_PATH(t, mConnector, "");
        // One path fills two fields of different types; the test expects both to equal
        // top->transform().
        VL_BIND_PATH(t, mTopRect, "Top");
        VL_BIND_PATH(t, mTopTransform, "Top");
        VL_BIND_PATH(t, mIface, "Top/Special");
        VL_BIND_PATH(t, mStartObject, "Top/StartBtn");
    }
    // Records whether the fields were already filled when the init hook ran, since module code may
    // use them there.
    void OnInitView() override { boundAtInit = mMoneyText.Get() != nullptr; }

    Ref<engine::Text> mMoneyText;
    GameObject* mSelf = nullptr;
    Ref<VL_ModuleConnector> mConnector;
    engine::RectTransform* mTopRect = nullptr;
    engine::Transform* mTopTransform = nullptr;
    ITestIface* mIface = nullptr;
    Ref<GameObject> mStartObject;
    bool boundAtInit = false;
};
ENGINE_DEFINE_TYPE(GoodFieldsModule)

// A module class derived from another registers its base's members through As<Base>().
class DerivedFieldsModule : public GoodFieldsModule {
    VL_MODULE(DerivedFieldsModule)
public:
    static void Bind(VL_BindTable<DerivedFieldsModule>& t) {
        auto base = t.As<GoodFieldsModule>();
        // Adds the base's seven paths to the derived table. mGrid is then registered on its own,
        // so one view binds both sets.
        GoodFieldsModule::Bind(base);
        VL_BIND_PATH(t, mGrid, "Grid");
    }
    Ref<GameObject> mGrid;
};
ENGINE_DEFINE_TYPE(DerivedFieldsModule)

// Every field here breaks a rule; each is seeded in Awake so "left as it was" can be seen.
class BadFieldsModule : public VL_AbstractModule {
    VL_MODULE(BadFieldsModule)
public:
    static void Bind(VL_BindTable<BadFieldsModule>& t) {
        // The first two entries fail in different ways: here no object exists at the path, while
        // the next path leads to an object that has a Text but no Image.
        VL_BIND_PATH(t, mMissing, "Nope/Gone");
        VL_BIND_PATH(t, mNoImage, "Top/Money");
        // An int is neither a GameObject, a component nor an interface. This one field logs two
        // errors: the unsupported type, then the missing component.
        VL_BIND_PATH(t, mCount, "Top");
        // The item pattern makes this a list binding, which a single Ref cannot hold.
        VL_BIND_PATH(t, mNotAList, "Grid", "Cell{n}");
        // TextList derives from std::vector but is not itself a template, so it is refused,
        // whereas MyList<T> in StarListModule is accepted.
        VL_BIND_PATH(t, mPlainList, "Grid", "Cell{n}");
        // A valid entry placed last, to show that the failures before it do not end the binding.
        VL_BIND_PATH(t, mAfter, "Top/Money");
    }
    void Awake() override {
        VL_AbstractModule::Awake();
        seedObject = gameObject();
        // Taken from a different object than the one mNoImage is bound to, so finding it there
        // afterwards means the failed bind neither cleared nor replaced the field.
        seedImage = gameObject()->FindChild("Grid/Cell1/Icon")->GetComponent<engine::Image>();
        seedText = gameObject()->FindChild("Top/Money")->GetComponent<engine::Text>();
        mMissing = seedObject;
        mNoImage = seedImage;
        mNotAList = seedText;
        // mAfter gets no seed, so the value the test finds in it can only come from binding.
        mPlainList.push_back(seedText);
    }
    void OnInitView() override { initRan = true; }

    Ref<GameObject> mMissing;
    Ref<engine::Image> mNoImage;
    // A nonzero start value, so that a reset to zero would be noticed.
    int mCount = 7;
    Ref<engine::Text> mNotAList;
    TextList mPlainList;
    Ref<engine::Text> mAfter;

    GameObject* seedObject = nullptr;
    engine::Image* seedImage = nullptr;
    engine::Text* seedText = nullptr;
    bool initRan = false;
};
ENGINE_DEFINE_TYPE(BadFieldsModule)

class MethodsModule : public VL_AbstractModule {
    VL_MODULE(MethodsModule)
public:
    static void Describe(engine::Fields& f) { VL_AbstractModule::Describe(f); }
    static void Bind(VL_BindTable<MethodsModule>& t) {
        VL_BIND_PATH(t, mMoneyText, "Top/Money");
        // Four handlers share event 10, but only OnMenuInfo takes exactly one EventArg. The others
        // are reported and stay unbound, so one send of event 10 adds one line to calls.
        VL_BIND_EVENT(t, OnNoArg, 10);
        VL_BIND_EVENT(t, OnTwoArgs, 10);
        VL_BIND_EVENT(t, OnIntArg, 10);
        VL_BIND_EVENT(t, OnMenuInfo, 10);
        // Taking EventArg by value and returning an int are both accepted; the test expects this
        // handler to run.
        VL_BIND_EVENT(t, OnByValue, 11);
        // A click method may take no parameters, so this is refused although BtnA exists and has a
        // Button.
        VL_BIND_BUTTON(t, OnClickWithArg, "BtnA");
        // One method is bound to several buttons. "Nope" has no object and "Top/Money" has no
        // Button; each is reported by itself, and BtnA and BtnB are still bound.
        VL_BIND_BUTTON(t, OnClickStart, "BtnA", "Nope", "BtnB", "Top/Money");
    }

    void OnNoArg() { calls.push_back("OnNoArg"); }
    void OnTwoArgs(const EventArg&, int) { calls.push_back("OnTwoArgs"); }
    void OnIntArg(int) { calls.push_back("OnIntArg"); }
    void OnMenuInfo(const EventArg& e) { calls.push_back("OnMenuInfo " + std::to_string(e.GetValue<int>())); }
    int OnByValue(EventArg e) {
        calls.push_back("OnByValue " + e.GetValue<std::string>());
        return 1;
    }
    void OnClickWithArg(int) { calls.push_back("OnClickWithArg"); }
    void OnClickStart() { calls.push_back("OnClickStart"); }

    Ref<engine::Text> mMoneyText;
    std::vector<std::string> calls;
};
ENGINE_DEFINE_TYPE(MethodsModule)

// One name, two methods: the click overload takes nothing, the event overload one EventArg.
class OverloadModule : public VL_AbstractModule {
    VL_MODULE(OverloadModule)
public:
    static void Bind(VL_BindTable<OverloadModule>& t) {
        // The cast picks the overload by its signature, because the bare name OnRefresh stands for
        // both methods.
        t.Button("OnRefresh", static_cast<void (OverloadModule::*)()>(&OverloadModule::OnRefresh), BindUIButton("BtnA"));
        t.Event("OnRefresh", static_cast<void (OverloadModule::*)(const EventArg&)>(&OverloadModule::OnRefresh),
                BindUIEvent(12));
    }
    void OnRefresh() { calls.push_back("click"); }
    void OnRefresh(const EventArg& e) { calls.push_back("event " + std::to_string(e.GetValue<int>())); }

    std::vector<std::string> calls;
};
ENGINE_DEFINE_TYPE(OverloadModule)

class ListenerModule : public VL_AbstractModule {
    VL_MODULE(ListenerModule)
public:
    static void Describe(engine::Fields& f) {
        VL_AbstractModule::Describe(f);
        f.Field("label", &ListenerModule::label);
    }
    // Set from the template, so that two listeners in one view can be told apart in Calls(), as in
    // "first.Ping" and "second.Ping".
    std::string label;

private:
    // Private members bind all the same.
    static void Bind(VL_BindTable<ListenerModule>& t) { VL_BIND_EVENT(t, OnPing, 20); }
    void OnPing(const EventArg&) { Calls().push_back(label + ".Ping"); }
};
ENGINE_DEFINE_TYPE(ListenerModule)

class CellListModule : public VL_AbstractModule {
    VL_MODULE(CellListModule)
public:
    // The last argument is the first number, so the paths tried are Cell1/Icon, Cell2/Icon and so
    // on.
    static void Bind(VL_BindTable<CellListModule>& t) { VL_BIND_PATH(t, mIcons, "Grid", "Cell{n}/Icon", 1); }
    std::vector<Ref<engine::Image>> mIcons;
};
ENGINE_DEFINE_TYPE(CellListModule)

class StarListModule : public VL_AbstractModule {
    VL_MODULE(StarListModule)
public:
    // A null pattern stands for "*": the children of Grid are taken by component type, not by
    // name.
    static void Bind(VL_BindTable<StarListModule>& t) { VL_BIND_PATH(t, mIcons, "Grid", nullptr); }
    // A class template derived from std::vector, holding raw pointers instead of Refs; both
    // choices are allowed for a list field.
    MyList<engine::Image*> mIcons;
};
ENGINE_DEFINE_TYPE(StarListModule)

class DeepListModule : public VL_AbstractModule {
    VL_MODULE(DeepListModule)
public:
    // No first number is given, so counting starts at 0 with Row/Cell0.
    static void Bind(VL_BindTable<DeepListModule>& t) { VL_BIND_PATH(t, mIcons, "Grid", "Row/Cell{n}"); }
    std::vector<Ref<engine::Image>> mIcons;
};
ENGINE_DEFINE_TYPE(DeepListModule)

class BindingTest : public ViewTest {
protected:
    void SetUp() override {
        // Asks the registry for each test type before a test loads a template that names one. The
        // results themselves are not needed.
        for (auto* type : {&engine::TypeRegistry::Get<IfaceComponent>(), &engine::TypeRegistry::Get<GoodFieldsModule>(),
                           &engine::TypeRegistry::Get<DerivedFieldsModule>(),
                           &engine::TypeRegistry::Get<BadFieldsModule>(), &engine::TypeRegistry::Get<MethodsModule>(),
                           &engine::TypeRegistry::Get<ListenerModule>(), &engine::TypeRegistry::Get<CellListModule>(),
                           &engine::TypeRegistry::Get<StarListModule>(), &engine::TypeRegistry::Get<DeepListModule>(),
                           &engine::TypeRegistry::Get<OverloadModule>()})
            (void)type;
        MakeController(config);
    }
    // Registers the template under the table name and opens it at once. Binding is finished when
    // this returns, so tests check fields and errors without a Step.
    VL_AbstractView* Open(const std::string& table, engine::Prefab view, bool isOnce = false) {
        config->Add(table, std::move(view), isOnce);
        return controller->OpenView(table);
    }
    // Keeps only the errors, in the order they were logged, so a comparison also fixes the order
    // in which the bindings are checked.
    std::vector<Logged> Errors() const {
        std::vector<Logged> out;
        for (const auto& l : logs.lines)
            if (l.level == LogLevel::Error) out.push_back({l.message, l.context});
        return out;
    }
};

TEST_F(BindingTest, FieldsReceiveTheObjectTheirComponentOrTheirInterface) {
    VL_AbstractView* view = Open("Fields", Load("Views/Fields"));
    auto* m = view->GetComponent<GoodFieldsModule>();
    GameObject* top = view->gameObject()->FindChild("Top");
    EXPECT_TRUE(m->boundAtInit);
    EXPECT_EQ(m->mMoneyText.Get(), top->FindChild("Money")->GetComponent<engine::Text>());
    EXPECT_EQ(m->mSelf, view->gameObject());
    EXPECT_EQ(m->mConnector.Get(), view);
    EXPECT_EQ(m->mTopRect, top->transform());
    EXPECT_EQ(m->mTopTransform, top->transform());
    ASSERT_NE(m->mIface, nullptr);
    // Calling through the pointer shows that it was converted to the ITestIface part of the
    // component, not merely set.
    EXPECT_EQ(m->mIface->Value(), 42);
    EXPECT_EQ(m->mStartObject.Get(), top->FindChild("StartBtn"));
}

TEST_F(BindingTest, DerivedModuleBindsItsBaseMembersAndItsOwn) {
    // This template has Top/Money and Grid but neither Top/Special nor Top/StartBtn, so some of
    // the base's fields find nothing while the rest still bind.
    VL_AbstractView* view = Open("Derived", TemplateFromText(R"({"name": "Derived", "rect": {}, "components": [
        {"type": "VL_ModuleConnector"}, {"type": "DerivedFieldsModule"}], "children": [
        {"name": "Top", "rect": {}, "children": [{"name": "Money", "rect": {}, "components": [{"type": "Text"}]}]},
        {"name": "Grid", "rect": {}}]})"));
    auto* m = view->GetComponent<DerivedFieldsModule>();
    EXPECT_NE(m->mMoneyText.Get(), nullptr);
    EXPECT_EQ(m->mGrid.Get(), view->gameObject()->FindChild("Grid"));
    // The base's paths that this template lacks are reported like any other.
    EXPECT_EQ(logs.Count(LogLevel::Error, "无效的UI地址: Top/Special"), 1);
}

TEST_F(BindingTest, BrokenFieldsAreReportedAndLeftAsTheyWere) {
    VL_AbstractView* view = Open("Fields", Load("Views/Fields"));
    auto* m = view->GetComponent<BadFieldsModule>();
    // The errors follow the order of registration in Bind. mCount accounts for two of the six, and
    // mAfter adds none.
    EXPECT_EQ(Errors(), (std::vector<Logged>{
                            {"[VelorinView] 无效的UI地址: Nope/Gone", ""},
                            {"[VelorinView] 指定路径的对象未包含组件: Image 字段名称：mNoImage", ""},
                            {"[VelorinView] 不支持获取该类型（仅支持GameObject、组件和接口类型）: int", ""},
                            {"[VelorinView] 指定路径的对象未包含组件: int 字段名称：mCount", ""},
                            {"[VelorinView] 字段不满足ListUI控件绑定规范，请使用List<T>或者其派生类: mNotAList", ""},
                            {"[VelorinView] 字段不满足ListUI控件绑定规范，请使用List<T>或者其派生类: mPlainList", ""},
                        }));
    EXPECT_EQ(m->mMissing.Get(), m->seedObject);
    EXPECT_EQ(m->mNoImage.Get(), m->seedImage);
    EXPECT_EQ(m->mCount, 7);
    EXPECT_EQ(m->mNotAList.Get(), m->seedText);
    // The seeded element is still the only one, so the refused list was neither emptied nor
    // appended to.
    ASSERT_EQ(m->mPlainList.size(), 1u);
    EXPECT_EQ(m->mPlainList[0].Get(), m->seedText);
    EXPECT_EQ(m->mAfter.Get(), m->seedText);  // binding went on
    EXPECT_TRUE(m->initRan);
}

TEST_F(BindingTest, MethodsOfTheWrongShapeAreReportedAndTheRestBinds) {
    VL_AbstractView* view = Open("Methods", Load("Views/Methods"));
    auto* m = view->GetComponent<MethodsModule>();
    // Three event methods, one click method and two button paths fail, in the order of
    // registration. These errors carry the context "Methods", unlike field errors, whose context
    // is empty.
    EXPECT_EQ(Errors(), (std::vector<Logged>{
                            {"[VelorinView] 指定方法不符合规定，方法必须声明传参（EventArg） : OnNoArg", "Methods"},
                            {"[VelorinView] 指定方法不符合规定，方法必须声明传参（EventArg） : OnTwoArgs", "Methods"},
                            {"[VelorinView] 指定方法不符合规定，方法必须声明传参（EventArg） : OnIntArg", "Methods"},
                            {"[VelorinView] 指定方法不符合规定，点击事件方法不能携带任何参数 : OnClickWithArg", "Methods"},
                            {"[VelorinView] 指定路径无效 : Nope", "Methods"},
                            {"[VelorinView] 指定路径下没有Button组件: Top/Money", "Methods"},
                        }));
    view->SendEvent(10, 5);
    // A string literal is sent and the handler reads it as std::string, so the argument must
    // arrive in that type.
    view->SendEvent(11, "hello");
    // Both good paths of OnClickStart are clicked once each, which gives its two entries at the
    // end of calls.
    for (const char* path : {"BtnA", "BtnB"}) view->gameObject()->FindChild(path)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(m->calls, (Lines{"OnMenuInfo 5", "OnByValue hello", "OnClickStart", "OnClickStart"}));
}

TEST_F(BindingTest, OverloadsOfOneNameBindEachUnderItsOwnTag) {
    VL_AbstractView* view = Open("Overloads", TemplateFromText(R"({"name": "Overloads", "rect": {},
        "components": [{"type": "VL_ModuleConnector"}, {"type": "OverloadModule"}],
        "children": [{"name": "BtnA", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]})"));
    auto* m = view->GetComponent<OverloadModule>();
    EXPECT_TRUE(Errors().empty());
    view->SendEvent(12, 7);
    view->gameObject()->FindChild("BtnA")->GetComponent<engine::Button>()->Click();
    // Each trigger must reach only its own overload. A lookup by name alone could run the wrong
    // one or both.
    EXPECT_EQ(m->calls, (Lines{"event 7", "click"}));
}

TEST_F(BindingTest, BinderSwitchedOffLeavesFieldsButBindsMethods) {
    engine::Prefab prefab = Load("Views/Methods");
    // Set on the prefab, so the instance made from it starts with the switch off. Changing it
    // after Open would be too late, as binding has run by then.
    prefab.root()->GetComponent<MethodsModule>()->IsActiveUIBinder = false;
    VL_AbstractView* view = Open("Methods", prefab);
    auto* m = view->GetComponent<MethodsModule>();
    // Top/Money is the path that binds in the other tests, so null here comes from the switch and
    // not from a missing object.
    EXPECT_EQ(m->mMoneyText.Get(), nullptr);
    view->SendEvent(10, 1);
    view->gameObject()->FindChild("BtnB")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(m->calls, (Lines{"OnMenuInfo 1", "OnClickStart"}));
}

TEST_F(BindingTest, EventHandlersLiveAsLongAsTheViewInstance) {
    // A once view is destroyed when closed, not hidden, and that is what ends its handlers here.
    VL_AbstractView* view = Open("Listeners", Load("Views/Listeners"), /*isOnce=*/true);
    view->SendEvent(20);
    // Another view's send reaches the same bus.
    config->Add("Plain", Load("Views/Plain"));
    VL_AbstractView* other = controller->OpenView("Plain");
    other->SendEvent(20);
    view->CloseView();
    controller->EventManager()->SendEvent(20);  // destroyed at the end of the frame: still listening now
    Step();
    controller->EventManager()->SendEvent(20);
    // The first three sends reach two listeners each, giving six lines. The fourth comes after
    // Step has destroyed the view and adds none.
    EXPECT_EQ(Calls(), (Lines{"first.Ping", "second.Ping", "first.Ping", "second.Ping", "first.Ping", "second.Ping"}));
    EXPECT_EQ(controller->EventManager()->HandlerCount(20), 0);
}

TEST_F(BindingTest, AViewDestroyedBeforeItWasEverActiveStillUnbindsAndRunsItsDestroyHooks) {
    canvas->SetActive(false);  // views made now never wake
    VL_AbstractView* view = Open("Asleep", TemplateFromText(R"({"name": "Asleep", "rect": {}, "components": [
        {"type": "VL_ModuleConnector"}, {"type": "ListenerModule", "label": "ear"},
        {"type": "RecModule", "label": "rec", "prioritylevel": 1}]})"));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->gameObject()->activeInHierarchy());
    // The handler is already bound although the view never became active, so event binding cannot
    // depend on Awake.
    EXPECT_EQ(controller->EventManager()->HandlerCount(20), 1);
    // The object is destroyed directly, without CloseView, so the expected calls hold no
    // "rec.Close" and the handler has to be removed by the destruction itself.
    engine::Destroy(view->gameObject());
    Step();
    EXPECT_EQ(controller->EventManager()->HandlerCount(20), 0);
    controller->EventManager()->SendEvent(20);
    // There is no "ear.Ping": the send after the destruction finds no handler left.
    EXPECT_EQ(Calls(), (Lines{"rec.Init", "rec.Open", "rec.Destroy"}));
}

TEST_F(BindingTest, HiddenViewKeepsItsEventHandlers) {
    // Without isOnce, closing only hides the view. The same template loses its handlers in the
    // once test above but keeps them here.
    VL_AbstractView* view = Open("Listeners", Load("Views/Listeners"));
    view->CloseView();
    Step();
    controller->EventManager()->SendEvent(20);
    EXPECT_EQ(Calls(), (Lines{"first.Ping", "second.Ping"}));
}

// A Grid of cells, each "Name" with an Icon child that may lack its Image.
std::string CellTemplate(const std::string& module, const std::string& gridChildren) {
    // gridChildren is pasted as it stands between the brackets, so it must be JSON objects joined
    // by commas. An empty string gives a Grid with no children.
    return R"({"name": "Cells", "rect": {}, "components": [{"type": "VL_ModuleConnector"}, {"type": ")" + module +
           R"("}], "children": [{"name": "Grid", "rect": {}, "children": [)" + gridChildren + "]}]}";
}
std::string Cell(const std::string& name, bool withImage = true) {
    // Without the image, the Icon child remains with an empty component list. The path still
    // resolves and only the component is missing, which is a different case from a missing cell.
    return R"({"name": ")" + name + R"(", "rect": {}, "children": [{"name": "Icon", "rect": {}, "components": [)" +
           (withImage ? std::string(R"({"type": "Image"})") : std::string()) + "]}]}";
}

struct ListCase {
    const char* name;
    std::string gridChildren;
    Lines expectedCells;  // parents of the icons bound, in order
    std::vector<Logged> expectedErrors;
};

class CellListBinding : public BindingTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CellListBinding, FollowsTheNumberedPattern) {
    VL_AbstractView* view = Open("Cells", TemplateFromText(CellTemplate("CellListModule", GetParam().gridChildren)));
    Lines cells;
    // The bound objects are all called Icon, so the parent's name is what tells which cell each
    // came from.
    for (const auto& icon : view->GetComponent<CellListModule>()->mIcons)
        cells.push_back(icon->gameObject()->parent()->name());
    EXPECT_EQ(cells, GetParam().expectedCells);
    EXPECT_EQ(Errors(), GetParam().expectedErrors);
}

// Numbering starts at 1 and ends at the first failure. With Cell1 and Cell3, the missing Cell2
// ends the list without an error and Cell3 is not reached. With a Cell2 whose Icon lacks an Image,
// the list also ends after Cell1, but one error is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellListBinding,
    ::testing::Values(
        ListCase{"AllThree", Cell("Cell1") + "," + Cell("Cell2") + "," + Cell("Cell3"), {"Cell1", "Cell2", "Cell3"}, {}},
        ListCase{"SecondMissingStopsSilently", Cell("Cell1") + "," + Cell("Cell3"), {"Cell1"}, {}},
        ListCase{"SecondWithoutImageStopsWithAnError", Cell("Cell1") + "," + Cell("Cell2", false) + "," + Cell("Cell3"),
                 {"Cell1"}, {{"[VelorinView] 指定路径的对象未包含组件: Image", "Icon"}}},
        ListCase{"EmptyGridGivesAnEmptyList", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingTest, StarPatternTakesTheChildrenThatCarryTheElementType) {
    const std::string children = R"({"name": "A", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "B", "rect": {}},
        {"name": "C", "rect": {}, "components": [{"type": "Image"}]})";
    VL_AbstractView* view = Open("Star", TemplateFromText(CellTemplate("StarListModule", children)));
    Lines names;
    for (engine::Image* image : view->GetComponent<StarListModule>()->mIcons) names.push_back(image->gameObject()->name());
    // B has no Image and is skipped without an error, and the search goes on to C. A numbered
    // pattern would have stopped there.
    EXPECT_EQ(names, (Lines{"A", "C"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BindingTest, DeepPatternStillStopsAtTheDirectChildCount) {
    const std::string children = R"({"name": "Row", "rect": {}, "children": [
        {"name": "Cell0", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Cell1", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Cell2", "rect": {}, "components": [{"type": "Image"}]}]})";
    VL_AbstractView* view = Open("Deep", TemplateFromText(CellTemplate("DeepListModule", children)));
    // The number of attempts is limited by Grid's direct children, not by the cells under Row.
    // Grid has one child, so only Row/Cell0 is tried, and Cell1 and Cell2 stay unbound although
    // they match.
    ASSERT_EQ(view->GetComponent<DeepListModule>()->mIcons.size(), 1u);
    EXPECT_EQ(view->GetComponent<DeepListModule>()->mIcons[0]->gameObject()->name(), "Cell0");
}

TEST(BindUIPathTag, ElementPaths) {
    // A path without an item pattern is not a list and so has no element paths.
    EXPECT_EQ(BindUIPath("Top").GetElementPath(0), std::nullopt);
    // The number used is the start plus the index, put in place of both {n} marks: with start -1,
    // index 0 gives -1 and index 3 gives 2.
    const BindUIPath list("Grid", "Cell{n}/Icon{n}", -1);
    EXPECT_TRUE(list.IsArray);
    EXPECT_EQ(list.GetElementPath(0), "Cell-1/Icon-1");
    EXPECT_EQ(list.GetElementPath(3), "Cell2/Icon2");
    EXPECT_EQ(BindUIPath("Grid", nullptr).ItemPath(), "*");
    // The star has no number to fill in, so the index makes no difference.
    EXPECT_EQ(BindUIPath("Grid", nullptr).GetElementPath(4), "*");
}

}  // namespace
}  // namespace view_test
