#pragma once
// Shared pieces of the view framework tests: a recording module, a plain view, an in-code configuration
// and a fixture with an engine on tests/view/fixtures, a "Canvas" UI root and a log capture.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "view/VL_AbstractModule.h"
#include "view/VL_Controller.h"
#include "view/VL_IViewConfig.h"
#include "view/VL_ModuleConnector.h"
#include "view/VL_ViewInfo.h"

namespace view_test {

// Hooks of every RecModule, "label.Hook", in call order.
std::vector<std::string>& Calls();
// Called inside every RecModule's OnOpenView, for tests that look around from inside a hook.
std::function<void(class RecModule&)>& OpenHook();

// A module that records its hooks; it pauses its open or close when told to and keeps the action.
class RecModule : public VL_AbstractModule {
    VL_MODULE(RecModule)
public:
    static void Describe(engine::Fields& f);

    void OnInitView() override;
    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override;
    void OnDestroyView() override;

    std::string label;
    bool awaitOnInit = false;
    bool awaitOnOpen = false;
    bool awaitOnClose = false;

    std::function<void()> resume;  // the action of the latest Await
    VL_ViewParams lastParameters;

private:
    void Record(const char* hook);
};

// Its own class: GetViewModule<RecModule> must not find it.
class RecModuleChild : public RecModule {
    VL_MODULE(RecModuleChild)
};

// A view without modules: its close ends at once.
class PlainView : public VL_AbstractView {
    ENGINE_COMPONENT(PlainView)
public:
    int inits = 0, opens = 0, closes = 0, destroys = 0;

protected:
    void OnInitView() override { ++inits; }
    void OnOpenView(const std::vector<VL_ViewData>&) override { ++opens; }
    void OnCloseView() override { ++closes; }
    void OnDestroyView() override { ++destroys; }
};

// A configuration written in the test: entries by table, a cache list and a default table.
class TestConfig : public VL_IViewConfig {
public:
    void Add(const std::string& table, engine::Prefab view, bool isOnce = false, bool autoLoad = false);

    void OnInit() override { ++inits; }
    std::string GetDefaultViewTable() override { return defaultTable; }
    bool ContainsKey(const std::string& viewTable) override { return entries.contains(viewTable); }
    std::vector<std::string> GetCacheTables() override { return cacheTables; }
    VL_IViewInfo* OnAddView(const std::string& viewTable) override;
    void OnRemoveView(const std::string& viewTable) override { removed.push_back(viewTable); }
    void OnDispose() override { ++disposes; }

    std::map<std::string, VL_ViewInfo> entries;
    std::vector<std::string> cacheTables;
    std::string defaultTable;
    std::vector<std::string> removed;
    int inits = 0, disposes = 0;
};

void RegisterTestTypes();
// A template from JSON text (one object), outside the resources.
engine::Prefab TemplateFromText(const std::string& json, const std::string& name = "test");

class ViewTest : public ::testing::Test {
protected:
    ViewTest();
    ~ViewTest() override;

    // Installs a controller on the canvas with `config`.
    VL_Controller& MakeController(std::shared_ptr<VL_IViewConfig> config);
    engine::Prefab Load(const std::string& path);
    // Messages of one level, in order.
    std::vector<std::string> Messages(engine::LogLevel level) const;
    // Names of the canvas's children, in order.
    std::vector<std::string> ChildNames() const;
    void Step() { engine.Frame(1.0f / 60.0f); }

    engine::CaptureLogSink logs;
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();
    std::unique_ptr<VL_Controller> controller;
};

using Lines = std::vector<std::string>;

}  // namespace view_test
