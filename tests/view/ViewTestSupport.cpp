/*
 * Records module hooks in one process-wide list that tests compare against, and builds the engine,
 * canvas and controller they run on. A recording module appends "label.Hook" to the list, then may
 * pause the dispatch by keeping the action of Await in resume, which the test runs to go on. The
 * list and the open hook are statics that outlive a test, so the fixture resets both when it is
 * built and when it is torn down.
 */
#include "tests/view/ViewTestSupport.h"

#include "engine/core/Describe.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "view/ViewTypes.h"

namespace view_test {

ENGINE_DEFINE_TYPE(RecModule)
ENGINE_DEFINE_TYPE(RecModuleChild)
ENGINE_DEFINE_TYPE(PlainView)

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::function<void(RecModule&)>& OpenHook() {
    static std::function<void(RecModule&)> hook;
    return hook;
}

void RecModule::Describe(engine::Fields& f) {
    VL_AbstractModule::Describe(f);
    f.Field("label", &RecModule::label);
    f.Field("awaitOnInit", &RecModule::awaitOnInit);
    f.Field("awaitOnOpen", &RecModule::awaitOnOpen);
    f.Field("awaitOnClose", &RecModule::awaitOnClose);
}

void RecModule::Record(const char* hook) { Calls().push_back(label + "." + hook); }

void RecModule::OnInitView() {
    Record("Init");
    if (awaitOnInit) resume = ViewConnector->Await();
}

void RecModule::OnOpenView(const VL_ViewParams& parameters) {
    Record("Open");
    lastParameters = parameters;
    // Runs after lastParameters is stored and before awaitOnOpen is read, so a hook can inspect
    // the parameters and still make this same opening pause.
    if (OpenHook()) OpenHook()(*this);
    if (awaitOnOpen) resume = ViewConnector->Await();
}

void RecModule::OnCloseView() {
    Record("Close");
    if (awaitOnClose) resume = ViewConnector->Await();
}

void RecModule::OnDestroyView() { Record("Destroy"); }

void TestConfig::Add(const std::string& table, engine::Prefab view, bool isOnce, bool autoLoad) {
    VL_ViewInfo info;
    info.View = std::move(view);
    info.Table = table;
    info.isOnce = isOnce;
    info.autoLoad = autoLoad;
    // Adding a table again replaces its entry. Map nodes stay put, so pointers handed out by
    // OnAddView survive the adding of other tables.
    entries[table] = std::move(info);
}

// The pointer leads into entries, which keeps ownership; an unknown table gives nullptr.
VL_IViewInfo* TestConfig::OnAddView(const std::string& viewTable) {
    auto it = entries.find(viewTable);
    return it == entries.end() ? nullptr : &it->second;
}

void RegisterTestTypes() {
    RegisterViewTypes();
    engine::RegisterUiTypes();
    engine::TypeRegistry::Get<RecModule>();
    engine::TypeRegistry::Get<RecModuleChild>();
    engine::TypeRegistry::Get<PlainView>();
}

engine::Prefab TemplateFromText(const std::string& json, const std::string& name) {
    return engine::Prefab(std::make_shared<engine::PrefabAsset>(name, engine::ReadTemplateText(json, name + ".json")));
}

// logs is declared before engine, so it is constructed first and destroyed after it.
ViewTest::ViewTest() : engine(engine::EngineConfig{.assetsRoot = "tests/view/fixtures"}) {
    RegisterTestTypes();
    Calls().clear();
    OpenHook() = nullptr;
    canvas = engine::GameObject::Create("Canvas", nullptr, true);
}

ViewTest::~ViewTest() {
    // The controller goes before the list is cleared, so hooks recorded during its teardown are
    // dropped too. Anything recorded later, while the engine member is destroyed, is cleared by
    // the next fixture's constructor.
    controller.reset();
    Calls().clear();
    OpenHook() = nullptr;
}

VL_Controller& ViewTest::MakeController(std::shared_ptr<VL_IViewConfig> cfg) {
    controller = VL_Controller::InstantiateViewManager(std::move(cfg), canvas->transform());
    return *controller;
}

engine::Prefab ViewTest::Load(const std::string& path) {
    engine::Prefab p = engine::Resources::Load(path);
    // A failed load marks the test as failed but does not stop it; the caller then receives the
    // empty prefab.
    EXPECT_TRUE(p) << path;
    return p;
}

std::vector<std::string> ViewTest::Messages(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : logs.lines)
        if (line.level == level) out.push_back(line.message);
    return out;
}

std::vector<std::string> ViewTest::ChildNames() const {
    std::vector<std::string> out;
    for (const auto& c : canvas->children()) out.push_back(c->name());
    return out;
}

}  // namespace view_test
