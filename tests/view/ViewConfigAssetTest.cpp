// The two data-asset configurations: an explicit entry list, and templates found below a resource folder.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/view/ViewTestSupport.h"
#include "view/VL_Resource_ViewConfig.h"
#include "view/VL_ViewConfig.h"

namespace view_test {
namespace {

using engine::LogLevel;

// Runs both config types through a real controller, since installing a config is what builds its
// tables. The explicit list names each entry's template, while the resource config derives a path
// from the table name and loads it on demand or ahead of time. The checks go by module labels,
// root names and log lines to tell which template was used.
class ViewConfigAssetTest : public ViewTest {};

TEST_F(ViewConfigAssetTest, EntryWithoutTableTakesItsTemplateName) {
    auto asset = engine::Resources::LoadAsset<VL_ViewConfig>("Data/MainViewConfig");
    ASSERT_TRUE(asset);
    // Must come before the checks: installing the asset initialises it, and that is when an
    // unnamed entry gets its table name.
    VL_Controller& c = MakeController(asset);
    EXPECT_EQ(asset->GameViewList[0].Table, "LoginView");  // written back into the entry
    EXPECT_TRUE(asset->ContainsKey("LoginView"));
    VL_AbstractView* login = c.OpenView("LoginView");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetComponent<RecModule>()->label, "login");
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"Init ViewConfig : Main"}));
}

// Two entries are named Shop. The map keeps the first, so both cached views are built from the
// template labelled "shopA". The cache list still holds the name twice, which gives two hidden
// instances, the second marked once.
TEST_F(ViewConfigAssetTest, DuplicateTableKeepsTheFirstEntryButBothAreCached) {
    auto asset = engine::Resources::LoadAsset<VL_ViewConfig>("Data/MainViewConfig");
    VL_Controller& c = MakeController(asset);
    EXPECT_EQ(Messages(LogLevel::Error), (Lines{"[VelorinView] View数据出现重名数据：Shop"}));
    EXPECT_EQ(asset->GetCacheTables(), (Lines{"Shop", "Shop"}));
    ASSERT_EQ(c.ViewPool().size(), 2u);
    for (const auto& view : c.ViewPool()) {
        EXPECT_EQ(view->GetComponent<RecModule>()->label, "shopA");
        EXPECT_FALSE(view->gameObject()->activeSelf());
    }
    EXPECT_FALSE(c.ViewPool()[0]->isOnce);
    EXPECT_TRUE(c.ViewPool()[1]->isOnce);  // a further instance of its table
}

TEST_F(ViewConfigAssetTest, ReinstallingRebuildsTheMapFromScratch) {
    auto asset = engine::Resources::LoadAsset<VL_ViewConfig>("Data/MainViewConfig");
    VL_Controller& c = MakeController(asset);
    // Drops the messages of the first installation, so what follows counts the second one alone.
    logs.Clear();
    c.ResetConfig(asset);
    // A map left over from before would make the first Shop entry clash as well and log more than
    // this one error.
    EXPECT_EQ(Messages(LogLevel::Error), (Lines{"[VelorinView] View数据出现重名数据：Shop"}));
    EXPECT_EQ(c.ViewPool().size(), 2u);
}

// The entry has a table name but no template. It is reported and left out during installation, and
// opening it then behaves like opening an unknown table.
TEST_F(ViewConfigAssetTest, EntryWithoutTemplateIsLeftOutWithAnError) {
    auto asset = std::make_shared<VL_ViewConfig>();
    asset->ConfigName = "Broken";
    asset->GameViewList.resize(1);
    asset->GameViewList[0].Table = "Ghost";
    VL_Controller& c = MakeController(asset);
    EXPECT_FALSE(asset->ContainsKey("Ghost"));
    EXPECT_EQ(c.OpenView("Ghost"), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Error, "has no template"), 1);
}

// The folder is put directly in front of the table name.
struct FolderCase {
    const char* name;
    const char* folder;
    // Name of the template's root object, which shows which of the two resources was loaded.
    const char* expectedRoot;
};

class ResourceViewFolder : public ViewTest, public ::testing::WithParamInterface<FolderCase> {};

// "UI/" and "Shop" give the path "UI/Shop", while "UI" and "Shop" give "UIShop". The folder
// setting must therefore carry its own trailing slash when a real folder is meant.
TEST_P(ResourceViewFolder, JoinsFolderAndTableWithoutASeparator) {
    auto cfg = std::make_shared<VL_Resource_ViewConfig>();
    cfg->ResourceViewPath = GetParam().folder;
    VL_Controller& c = MakeController(cfg);
    VL_AbstractView* shop = c.OpenView("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->gameObject()->name(), GetParam().expectedRoot);
}

INSTANTIATE_TEST_SUITE_P(Folders, ResourceViewFolder,
                         ::testing::Values(FolderCase{"WithSlash", "UI/", "ShopInFolder"},
                                           FolderCase{"WithoutSlash", "UI", "ShopFlat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Home is listed as persistent, so one hidden instance is made at installation and reused in both
// rounds. Shop is not, so each opening creates a once-view that is destroyed after its close.
TEST_F(ViewConfigAssetTest, PersistentTablesAreMadeAheadAndHiddenOthersAreDestroyedOnClose) {
    auto cfg = engine::Resources::LoadAsset<VL_Resource_ViewConfig>("Data/ResourceConfig");
    ASSERT_TRUE(cfg);
    VL_Controller& c = MakeController(cfg);
    // "Missing" cannot be loaded: not made, and nothing said.
    ASSERT_EQ(c.ViewPool().size(), 1u);
    VL_AbstractView* home = c.ViewPool()[0].Get();
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_TRUE(logs.lines.empty());

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.OpenView("Home"), home);
        home->CloseView();
        // Held as a Ref because it is checked after the frame that destroys the view. Each pass
        // gets a new Shop instance.
        engine::Ref<VL_AbstractView> shop(c.OpenView("Shop"));
        ASSERT_TRUE(shop.Get());
        EXPECT_TRUE(shop->isOnce);
        shop->CloseView();
        Step();
        EXPECT_FALSE(shop.Get());
    }
    // home.Init appears once for two openings, shop.Init once per opening, and no home.Destroy
    // appears.
    EXPECT_EQ(Calls(), (Lines{"home.Init", "home.Open", "home.Close", "shop.Init", "shop.Open", "shop.Close",
                              "shop.Destroy", "home.Open", "home.Close", "shop.Init", "shop.Open", "shop.Close",
                              "shop.Destroy"}));
}

// The total of one line matters as much as its text: the failed load itself must not add a
// message.
TEST_F(ViewConfigAssetTest, UnknownTableIsOnlyTheControllersNotice) {
    auto cfg = std::make_shared<VL_Resource_ViewConfig>();
    cfg->ResourceViewPath = "UI/";
    VL_Controller& c = MakeController(cfg);
    EXPECT_EQ(c.OpenView("Nowhere"), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(Messages(LogLevel::Info),
              (Lines{"<color=yellow>VL_Controller : 打开view失败，未找到指定table --- Nowhere</color>"}));
}

// A template that loads but has no view on its root is treated like a missing one. The persistent
// list goes on to Home after skipping NoView.
TEST_F(ViewConfigAssetTest, TemplateWithoutAViewIsNoTableOfOurs) {
    auto cfg = std::make_shared<VL_Resource_ViewConfig>();
    cfg->ResourceViewPath = "UI/";
    cfg->persistenceList = {"NoView", "Home"};
    VL_Controller& c = MakeController(cfg);
    // The persistent table whose template root carries no view is skipped without a message.
    ASSERT_EQ(c.ViewPool().size(), 1u);
    EXPECT_EQ(c.ViewPool()[0]->VIEWTABLE, "Home");
    EXPECT_TRUE(logs.lines.empty());
    // Opening it is the controller's usual notice for a table it cannot find, and nothing more.
    EXPECT_EQ(c.OpenView("NoView"), nullptr);
    EXPECT_EQ(Messages(LogLevel::Info),
              (Lines{"<color=yellow>VL_Controller : 打开view失败，未找到指定table --- NoView</color>"}));
    EXPECT_EQ(logs.lines.size(), 1u);
}

// The entry keeps the loaded template after the view is closed, so unloading unused assets finds
// nothing to release. Dispose drops the entry, and the template leaves the cache with it.
TEST_F(ViewConfigAssetTest, DisposeForgetsTemplatesAndReleasesThem) {
    auto cfg = std::make_shared<VL_Resource_ViewConfig>();
    cfg->ResourceViewPath = "UI/";
    VL_Controller& c = MakeController(cfg);
    c.OpenView("Shop")->CloseView();
    EXPECT_TRUE(engine.assets().IsCached("UI/Shop"));  // the entry holds it after the close
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 0);
    c.Dispose();
    EXPECT_FALSE(engine.assets().IsCached("UI/Shop"));
    EXPECT_FALSE(cfg->ContainsKey("Nowhere"));
}

}  // namespace
}  // namespace view_test
