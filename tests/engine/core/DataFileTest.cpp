// A broken data file fails with one error naming the file, the JSON location and the reason.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {
class Speedy : public Component {
    ENGINE_COMPONENT(Speedy)
public:
    float speed = 0;
    Ref<GameObject> target;
    static void Describe(Fields& f) {
        f.Field("speed", &Speedy::speed);
        f.Field("target", &Speedy::target);
    }
};
ENGINE_DEFINE_TYPE(Speedy)
}  // namespace

TEST(DataFile, BrokenFilesFailWithOneErrorNamingFileLocationAndReason) {
    struct Case {
        const char* what;
        const char* json;
        const char* path;  // resource path to load
        std::vector<std::string> expect;  // pieces the single error must contain
    };
    const std::vector<Case> cases = {
        {"bad JSON", "{\"name\": \"X\",,}", "Bad", {"Bad.json", "bad JSON", "line 1"}},
        {"unknown component type", R"({"name": "X", "components": [{"type": "Nope"}]})", "Bad",
         {"Bad.json", "/components/0/type", "unknown component type \"Nope\""}},
        {"unknown field", R"({"name": "X", "components": [{"type": "Speedy", "sped": 1}]})", "Bad",
         {"Bad.json", "/components/0/sped", "unknown field \"sped\""}},
        {"wrong value type", R"({"name": "X", "components": [{"type": "Speedy", "speed": "fast"}]})", "Bad",
         {"Bad.json", "/components/0/speed", "expected a number"}},
        {"reference to nothing", R"({"name": "X", "components": [{"type": "Speedy", "target": {"ref": "Ghost"}}]})",
         "Bad", {"Bad.json", "/components/0/target", "reference \"Ghost\" resolves to nothing"}},
        {"resource path with ..", R"({"name": "X", "children": [{"template": "../secret"}]})", "Bad",
         {"Bad.json", "/children/0/template", "\"../secret\" leaves the assets folder"}},
    };
    TypeRegistry::Get<Speedy>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        dir.Write(std::string(c.path) + ".json", c.json);
        Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
        CaptureLogSink logs;
        EXPECT_FALSE(Resources::Load(c.path));
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, LogLevel::Error);
        for (const auto& piece : c.expect) EXPECT_NE(logs.lines[0].message.find(piece), std::string::npos) << logs.lines[0].message;
    }
}

TEST(DataFile, ResourcePathsThatLeaveTheAssetsRootAreRefused) {
    testing_support::TempDir dir;
    Engine engine(EngineConfig{.assetsRoot = (dir.path() / "assets").string()});
    dir.Write("secret.json", R"({"name": "Secret"})");
    for (const char* path : {"../secret", "/etc/passwd", "a/../../secret", "..", "a\\..\\secret"}) {
        SCOPED_TRACE(path);
        CaptureLogSink logs;
        EXPECT_FALSE(Resources::Load(path));
        EXPECT_TRUE(logs.Has(LogLevel::Error, "refused"));
    }
    EXPECT_TRUE(Resources::IsSafePath("Prefabs/Food/Orange1"));
    EXPECT_TRUE(Resources::IsSafePath("a..b/c"));
}
