// A broken data file fails with one error naming the file, the JSON location and the reason.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {
enum class Lane { Left, Middle, Right };
// Gives the values the names a file may use, such as "Right". A number is accepted too if it is
// one of the enum's values.
ENGINE_ENUM(Lane, Left, Middle, Right)

class Speedy : public Component {
    ENGINE_COMPONENT(Speedy)
public:
    float speed = 0;
    int laps = 0;
    // Narrower than the integers of a file, so that values can miss its range at both ends: -1 and
    // 65536 are both refused, where a plain cast would give 65535 and 0.
    uint16_t seats = 0;
    Lane lane = Lane::Left;
    glm::vec3 offset{0.0f};
    // Written in a file as {"ref": "B/C"}, a path of object names. It is resolved once the objects
    // exist, so it may point to one that comes later in the file.
    Ref<GameObject> target;
    // Ties each JSON key to its member. A key that is not listed here is an error when a file is
    // read, not something to skip.
    static void Describe(Fields& f) {
        f.Field("speed", &Speedy::speed);
        f.Field("laps", &Speedy::laps);
        f.Field("seats", &Speedy::seats);
        f.Field("lane", &Speedy::lane);
        f.Field("offset", &Speedy::offset);
        f.Field("target", &Speedy::target);
    }
};
ENGINE_DEFINE_TYPE(Speedy)

// Fields with sensible values: a number, and every number of a list.
class Tuned : public Component {
    ENGINE_COMPONENT(Tuned)
public:
    float seconds = 1;
    std::vector<int> steps;
    int free = 0;
    static void Describe(Fields& f) {
        // Both bounds belong to the range: 0.5 and 600 load, 0.49 does not.
        f.Field("seconds", &Tuned::seconds).Range(0.5, 600);
        // On a list the range holds for each number, and an error names the index of the one that
        // broke it.
        f.Field("steps", &Tuned::steps).Range(1, 1000);
        // Has no range, so that a negative value such as -5 still loads.
        f.Field("free", &Tuned::free);
    }
};
ENGINE_DEFINE_TYPE(Tuned)

// A template whose objects nest `levels` deep, each the only child of the one above.
std::string NestedObjects(int levels) {
    // `levels` counts the parents. The leaf comes on top, so 255 gives a chain of 256 objects.
    // Each parent opens an object and a list, which is two levels of JSON nesting.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

std::string WithSpeedy(const std::string& fields) {
    return R"({"name": "X", "components": [{"type": "Speedy", )" + fields + "}]}";
}
// The error of reading `text` as the scene "Scenes/Bad.json", or "no error".
std::string SceneError(const std::string& text) {
    // Only DataError is turned into text; any other exception gets out and fails the test. The
    // text itself is not read from disk, but a "base" it names is, so tests with bases need an
    // Engine whose assets root holds those files.
    try {
        ReadSceneText(text, "Scenes/Bad.json");
    } catch (const DataError& e) {
        return std::string(e.what());
    }
    return std::string("no error");
}
}  // namespace

TEST(DataFile, BrokenFilesFailWithOneErrorNamingFileLocationAndReason) {
    struct Case {
        const char* what;
        std::string json;
        const char* path;  // resource path to load
        std::vector<std::string> expect;  // pieces the single error must contain
    };
    // The numbers are chosen to look valid after wrapping to 32 bits: 4294967297 and -4294967295
    // both become 1, which is Lane::Middle. 1e999 is too big even for a double and fails in the
    // parser, so its error has a line and column. 1e300 and -1e39 parse well and fail only at
    // their float field, so theirs has a JSON path. The 300 nested objects make about 600 levels
    // of JSON, under the parser's limit of 1024, so it is the limit on objects that stops them.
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
        // Numbers that do not fit: an overflow in the text itself, and values beyond their field's type
        // (which used to wrap round: 2147483648 became -2147483648, 4294967297 a valid enum value).
        {"number overflow", WithSpeedy(R"("speed":
            1e999)"), "Bad", {"Bad.json", "number overflow parsing '1e999'", "line 2, column 13"}},
        {"int beyond 32 bits", WithSpeedy(R"("laps": 2147483648)"), "Bad",
         {"Bad.json", "/components/0/laps", "2147483648 does not fit in a 32-bit integer"}},
        {"int below 32 bits", WithSpeedy(R"("laps": -2147483649)"), "Bad", {"/components/0/laps", "does not fit"}},
        {"negative into unsigned", WithSpeedy(R"("seats": -1)"), "Bad", {"/components/0/seats", "an unsigned 16-bit"}},
        {"beyond 16 bits", WithSpeedy(R"("seats": 65536)"), "Bad", {"/components/0/seats", "does not fit"}},
        {"float beyond float", WithSpeedy(R"("speed": 1e300)"), "Bad", {"/components/0/speed", "32-bit float"}},
        {"vector component beyond float", WithSpeedy(R"("offset": [0, -1e39, 0])"), "Bad",
         {"/components/0/offset", "does not fit"}},
        {"enum number that wraps", WithSpeedy(R"("lane": 4294967297)"), "Bad",
         {"/components/0/lane", "enum value out of range: 4294967297"}},
        {"negative enum number", WithSpeedy(R"("lane": -4294967295)"), "Bad", {"enum value out of range"}},
        // Nesting deep enough to overflow the stack of a recursive reader.
        {"objects nested too deep", NestedObjects(300), "Bad", {"Bad.json", "objects nested deeper than 256 levels"}},
        {"lists nested too deep", WithSpeedy(R"("offset": )" + std::string(100000, '[') + std::string(100000, ']')),
         "Bad", {"Bad.json", "nested deeper than 1024 levels", "line 1, column"}},
    };
    // The files name the component only as text, so its type is asked for before the first of them
    // is read.
    TypeRegistry::Get<Speedy>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the path "Bad", so each gets a folder and an engine of its own and
        // nothing loaded for one can answer for the next.
        testing_support::TempDir dir;
        dir.Write(std::string(c.path) + ".json", c.json);
        Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
        // Made after the engine, so that only lines logged from here on count towards the single
        // error expected.
        CaptureLogSink logs;
        // A broken template does not throw out of Load: the caller gets an empty result and the
        // reason goes to the log.
        EXPECT_FALSE(Resources::Load(c.path));
        // Stops the test here if nothing was logged, since the lines below read the first entry.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, LogLevel::Error);
        for (const auto& piece : c.expect) EXPECT_NE(logs.lines[0].message.find(piece), std::string::npos) << logs.lines[0].message;
    }
}

TEST(DataFile, ResourcePathsThatLeaveTheAssetsRootAreRefused) {
    testing_support::TempDir dir;
    // The root is a subfolder, so the secret.json written next to it is a real file that
    // "../secret" would reach. Load has to fail because the path is refused, not because nothing
    // is there.
    Engine engine(EngineConfig{.assetsRoot = (dir.path() / "assets").string()});
    dir.Write("secret.json", R"({"name": "Secret"})");
    // Covers a plain step up, an absolute path, a path that goes down first and then climbs out, a
    // bare "..", and backslashes as separators.
    for (const char* path : {"../secret", "/etc/passwd", "a/../../secret", "..", "a\\..\\secret"}) {
        SCOPED_TRACE(path);
        CaptureLogSink logs;
        EXPECT_FALSE(Resources::Load(path));
        EXPECT_TRUE(logs.Has(LogLevel::Error, "refused"));
    }
    EXPECT_TRUE(Resources::IsSafePath("Prefabs/Food/Orange1"));
    // Two dots inside a name are no step up; only a whole ".." part is.
    EXPECT_TRUE(Resources::IsSafePath("a..b/c"));
}

TEST(DataFile, TheDepthLimitLeavesRoomForDeepButSaneTrees) {
    testing_support::TempDir dir;
    // 255 parents and the leaf are 256 objects, exactly the deepest chain allowed.
    dir.Write("Deep.json", NestedObjects(255));
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
    CaptureLogSink logs;
    EXPECT_TRUE(Resources::Load("Deep"));
    EXPECT_EQ(logs.lines.size(), 0u);
}

// Scenes, data assets and the build list go through the same checks as templates.
TEST(DataFile, ScenesAssetsAndTheBuildListReportTheirFileToo) {
    // A text that does not parse has no JSON location yet, so the place is given as "/" and the
    // line and column tell where the number starts. The whole message is compared, which pins its
    // format.
    EXPECT_EQ(SceneError(R"({"objects": [{"name": "X", "transform": {"position": [0, 1e999, 0]}}]})"),
              "Scenes/Bad.json: at /: bad JSON: number overflow parsing '1e999' at line 1, column 58");
    // 400 objects come to about 800 levels of JSON, again below the parser's own limit, so the
    // limit on objects is the one reported.
    EXPECT_NE(SceneError(R"({"objects": [)" + NestedObjects(400) + "]}").find("objects nested deeper than 256"),
              std::string::npos);

    testing_support::TempDir dir;
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
    struct Case {
        const char* what;
        std::string build;  // empty: build.json is a folder
        std::string expect;
    };
    const Case cases[] = {
        {"overflow", R"({"scenes": [1e400]})", "build.json: at /: bad JSON: number overflow parsing '1e400'"},
        {"not a list", R"({"scenes": "Scenes/Main"})", "build.json: at /: needs a \"scenes\" list"},
        {"not a path", R"({"scenes": ["Scenes/Main", 3]})", "build.json: at /scenes/1: every entry must be a scene path"},
        {"a folder", "", "build.json: is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The case before may have left a file of this name, which would stop the folder from
        // being made.
        std::filesystem::remove_all(dir.path() / "build.json", ec);
        if (c.build.empty())
            std::filesystem::create_directories(dir.path() / "build.json");
        else
            dir.Write("build.json", c.build);
        CaptureLogSink logs;
        // One engine serves all cases, so each call has to read build.json afresh.
        EXPECT_FALSE(engine.scenes().LoadBuildList());
        ASSERT_EQ(logs.lines.size(), 1u);
        // Joining the folder and the expected text gives the full path of build.json followed by
        // the message, so the error must begin with the file's place on disk.
        EXPECT_TRUE(logs.lines[0].message.starts_with((dir.path() / c.expect).string())) << logs.lines[0].message;
    }

    // A folder whose name ends in .json is found under the template's path, yet cannot be read as
    // one.
    std::filesystem::create_directories(dir.path() / "Prefabs/Folder.json");
    CaptureLogSink logs;
    EXPECT_FALSE(Resources::Load("Prefabs/Folder"));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "Template \"Prefabs/Folder\" is a folder, not a file"));
}

TEST(DataFile, ASceneBuiltOnAnotherTakesItsObjectsWithTheChangedFieldsAndItsOwnObjects) {
    TypeRegistry::Get<Speedy>();
    testing_support::TempDir dir;
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
    // Bases are looked up under the assets root, so Base and Middle must be on disk. The topmost
    // scene below is handed over as text.
    dir.Write("Scenes/Base.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Speedy", "speed": 1, "laps": 2, "target": {"ref": "B/C"}}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Speedy", "speed": 3}]}]}
    ]})");
    dir.Write("Scenes/Middle.json", R"({"base": "Scenes/Base",
        "changes": [{"object": "B/C", "component": "Speedy", "fields": {"laps": 4}}]})");
    const std::string variant = R"({"base": "Scenes/Middle",
        "changes": [{"object": "A", "component": "Speedy", "fields": {"speed": 9, "lane": "Right"}}],
        "objects": [{"name": "D", "components": [{"type": "Speedy", "target": {"ref": "A"}}]}]})";
    auto scene = ReadSceneText(variant, "Scenes/Variant.json");
    // A and B come from the base, in its order, and the scene's own D follows them.
    ASSERT_EQ(scene->roots().size(), 3u);
    // The scene owns its objects; these plain pointers hold only as long as `scene` lives.
    GameObject* a = scene->roots()[0].get();
    GameObject* c = scene->roots()[1]->FindChild("C");
    ASSERT_NE(c, nullptr);
    const Speedy* sa = a->GetComponent<Speedy>();
    EXPECT_FLOAT_EQ(sa->speed, 9.0f);
    EXPECT_EQ(sa->laps, 2) << "fields the change leaves alone keep the base's values";
    EXPECT_EQ(sa->lane, Lane::Right);
    // A's reference was written in Base, two scenes down, and still points to the very C that
    // Middle changed, not to a copy.
    EXPECT_EQ(sa->target.Get(), c) << "references resolve in the combined scene";
    EXPECT_EQ(c->GetComponent<Speedy>()->laps, 4) << "the middle scene's change is kept";
    EXPECT_FLOAT_EQ(c->GetComponent<Speedy>()->speed, 3.0f);
    // An object of the scene itself can refer to one that comes from its base.
    EXPECT_EQ(scene->roots()[2]->GetComponent<Speedy>()->target.Get(), a);

    // A scene that is its own base would be followed for ever; the limit on depth is what ends it.
    dir.Write("Scenes/Loop.json", R"({"base": "Scenes/Loop"})");
    // A change must name an object and a component that the base has, since it alters and does not
    // add. "changes" without a base is an error even when the list is empty. A base path that
    // leaves the assets root gets the same message as a missing one.
    const struct {
        std::string text;
        std::string expect;
    } cases[] = {
        {R"({"base": "Scenes/Base", "changes": [{"object": "B/Nope", "component": "Speedy", "fields": {}}]})",
         "at /changes/0/object: no object \"B/Nope\" in the base scene"},
        {R"({"base": "Scenes/Base", "changes": [{"object": "B", "component": "Speedy", "fields": {}}]})",
         "at /changes/0/component: object \"B\" of the base scene has no Speedy"},
        {R"({"base": "Scenes/Base", "changes": [{"object": "A", "fields": {}}]})",
         "needs an \"object\" path, a \"component\" type and \"fields\""},
        {R"({"base": "Scenes/Missing"})", "at /base: no base scene \"Scenes/Missing\""},
        {R"({"base": "../Scenes/Base"})", "at /base: no base scene \"../Scenes/Base\""},
        {R"({"base": "Scenes/Loop"})", "scenes built on one another more than 8 deep"},
        {R"({"changes": [], "objects": []})", "at /changes: changes need a \"base\" scene"},
        {R"({"base": "Scenes/Base", "changes": [{"object": "A", "component": "Speedy", "fields": {"speed": "x"}}]})",
         "expected a number"},
    };
    for (const auto& c2 : cases) {
        SCOPED_TRACE(c2.text);
        EXPECT_NE(SceneError(c2.text).find(c2.expect), std::string::npos) << SceneError(c2.text);
    }
}

TEST(DataFile, ANumberOutsideItsFieldsSensibleValuesStopsTheFileNamingTheField) {
    TypeRegistry::Get<Tuned>();
    // The values sit on and just beyond each bound. In a list the index is part of the place, so
    // [5, 0, 7] fails at steps/1. A value of the wrong type is reported as such, not as out of
    // range.
    const struct {
        std::string fields;
        std::string expect;  // empty: loads
    } cases[] = {
        {R"("seconds": 0.5, "steps": [1, 1000], "free": -5)", ""},
        {R"("seconds": 600)", ""},
        {R"("seconds": 0.49)", "at /objects/0/components/0/seconds: 0.49 is outside the sensible values of \"seconds\", 0.5 to 600"},
        {R"("seconds": -1e30)", "at /objects/0/components/0/seconds: -1e+30 is outside"},
        {R"("steps": [5, 0, 7])", "at /objects/0/components/0/steps/1: 0 is outside the sensible values of \"steps\", 1 to 1000"},
        {R"("steps": [5, 1001])", "at /objects/0/components/0/steps/1: 1001 is outside"},
        {R"("seconds": "x")", "at /objects/0/components/0/seconds: expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // None of these scenes has a base, so nothing is looked up on disk and no Engine is
        // needed.
        const std::string error =
            SceneError(R"({"objects": [{"name": "X", "components": [{"type": "Tuned", )" + c.fields + "}]}]}");
        if (c.expect.empty())
            EXPECT_EQ(error, "no error");
        else
            EXPECT_NE(error.find("Scenes/Bad.json: " + c.expect), std::string::npos) << error;
    }
}

TEST(DataFile, AnErrorInASceneBuiltOnOthersNamesTheFileAndThePlaceThatHoldTheMistake) {
    TypeRegistry::Get<Speedy>();
    TypeRegistry::Get<Tuned>();
    testing_support::TempDir dir;
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
    // C holds a Tuned before its Speedy, so a change has to find its component by type and not by
    // position.
    dir.Write("Scenes/Base.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Speedy", "speed": 1}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Tuned"}, {"type": "Speedy", "speed": 3}]}]}
    ]})");
    dir.Write("Scenes/BrokenBase.json", R"({"objects": [
        {"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [{"type": "Speedy", "laps": 1.5}]}]}
    ]})");
    // Holds two mistakes, the lane "Up" and the seats -1. Read on its own it reports the lane, as
    // B/C comes before M.
    dir.Write("Scenes/Middle.json", R"({"base": "Scenes/Base",
        "changes": [{"object": "A", "component": "Speedy", "fields": {"laps": 4}},
                    {"object": "B/C", "component": "Speedy", "fields": {"lane": "Up"}}],
        "objects": [{"name": "M", "components": [{"type": "Speedy", "seats": -1}]}]})");
    // Overrides both of Middle's wrong values. That it loads shows that values are checked after
    // all changes are laid over one another, not scene by scene.
    dir.Write("Scenes/Fixed.json", R"({"base": "Scenes/Middle",
        "changes": [{"object": "B/C", "component": "Speedy", "fields": {"lane": "Left"}},
                    {"object": "M", "component": "Speedy", "fields": {"seats": 2}}]})");
    // Places are counted in the file that holds the mistake: E is the fourth root of the combined
    // scene, after A, B and D, but its error says /objects/1, its index in its own list. Where
    // several scenes set the same field, the last one to set it is blamed, so seats 70000 is
    // reported at the change in Bad.json and not at M in Middle.
    const struct {
        std::string text;
        std::string expect;
    } cases[] = {
        // The scene's own change, its own object, and a number of a list in a change.
        {R"({"base": "Scenes/Base", "changes": [{"object": "A", "component": "Speedy", "fields": {"speed": 2}},
              {"object": "B/C", "component": "Speedy", "fields": {"speed": 1, "noSuchField": 0}}]})",
         "Scenes/Bad.json: at /changes/1/fields/noSuchField: unknown field \"noSuchField\" of Speedy"},
        {R"({"base": "Scenes/Base", "objects": [{"name": "D"}, {"name": "E", "components": [{"type": "Speedy", "speed": "x"}]}]})",
         "Scenes/Bad.json: at /objects/1/components/0/speed: expected a number"},
        {R"({"base": "Scenes/Base", "changes": [{"object": "B/C", "component": "Tuned", "fields": {"steps": [3, 0]}}]})",
         "Scenes/Bad.json: at /changes/0/fields/steps/1: 0 is outside"},
        // A mistake in a base is that base's, at its own place, however deep the chain.
        {R"({"base": "Scenes/BrokenBase"})",
         "Scenes/BrokenBase.json: at /objects/1/children/0/components/0/laps: expected an integer"},
        {R"({"base": "Scenes/Middle"})", "Scenes/Middle.json: at /changes/1/fields/lane: unknown enum value \"Up\""},
        {R"({"base": "Scenes/Fixed", "objects": [{"name": "Z", "components": [{"type": "Nope"}]}]})",
         "Scenes/Bad.json: at /objects/0/components/0/type: unknown component type"},
        // A later change mends an earlier one's mistake; the base's own object keeps its place.
        {R"({"base": "Scenes/Fixed"})", "no error"},
        {R"({"base": "Scenes/Fixed", "changes": [{"object": "M", "component": "Speedy", "fields": {"seats": 70000}}]})",
         "Scenes/Bad.json: at /changes/0/fields/seats: 70000 does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = SceneError(c.text);
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The same wrong M as in Middle, but without the bad lane that hid it there.
    dir.Write("Scenes/MiddleBroken.json", R"({"base": "Scenes/Base",
        "objects": [{"name": "M", "components": [{"type": "Speedy", "seats": -1}]}]})");
    EXPECT_NE(SceneError(R"({"base": "Scenes/MiddleBroken"})").find("Scenes/MiddleBroken.json: at /objects/0/components/0/seats"),
              std::string::npos)
        << SceneError(R"({"base": "Scenes/MiddleBroken"})");
}
