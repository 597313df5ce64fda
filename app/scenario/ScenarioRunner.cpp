/*
 * Carries out the commands of a parsed scenario one by one against a ScenarioHost and turns the
 * outcome into an exit status: 0 when the script ran through or the game quit, 1 when a command
 * failed, 2 when the script did not parse. Execute sends each command to its handler. Finger
 * commands set the scripted input and then step frames, and pointer_ carries the finger's place in
 * pixels from one command to the next. Expectations and prints find their object with FindPath and
 * read its state through the described fields, so no component type has to be known here. Only
 * setting a preference and booting work before the game runs.
 */
#include "app/scenario/ScenarioRunner.h"

// Contents: values as a scenario prints them; running a script (Run, Fail, frames); finding objects by
// path, plain and indexed; Execute and the finger commands; click and walk; the expectations; printing.

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/scenario/ScenarioHost.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/MathUtil.h"
#include "engine/math/NumberText.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene3d/Camera.h"

namespace snack {
namespace {

using json = nlohmann::json;
using engine::GameObject;

// For messages only: a stream's default keeps six significant digits, so 1234567 would show as
// 1.23457e+06. Values that are compared go through NumberValue instead.
std::string Format(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Format(const glm::vec3& v) { return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")"; }

// The shortest text that reads back as the same number, so 2147483647 prints whole (not 2.14748e+09).
ScenarioValue NumberValue(double v) {
    ScenarioValue s;
    s.number = v;
    s.text = engine::ShortestText(v);
    return s;
}

// Takes the text only when strtod used all of it: "10" gives 10, "10px" gives nothing. The empty
// text is refused first, because there the end pointer equals the start and the test below would
// accept it as 0.
std::optional<double> ParseNumberText(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() ? std::optional<double>(v) : std::nullopt;
}

// Leaves the number unset, which marks the value as plain text.
ScenarioValue TextValue(std::string text) {
    ScenarioValue s;
    s.text = std::move(text);
    return s;
}

// A described field of a component as a scenario value.
std::optional<ScenarioValue> FieldValue(engine::Component* c, const std::string& field) {
    // The field is saved to JSON by its own save function and read back from there, so any
    // described field works without its C++ type. An unknown field name gives nullopt.
    const engine::FieldInfo* f = c->type().FindField(field);
    if (!f) return std::nullopt;
    json j;
    engine::SaveContext ctx;
    f->ops->save(f->In(static_cast<const void*>(c)), j, ctx);
    if (j.is_number()) return NumberValue(j.get<double>());
    if (j.is_boolean()) return TextValue(j.get<bool>() ? "true" : "false");
    if (j.is_string()) return TextValue(j.get<std::string>());
    // Arrays and objects are compared as compact JSON, without spaces: a list of 1 and 2 reads
    // "[1,2]".
    return TextValue(j.dump());
}

// The first component with a described "text" field: UI labels and world labels alike.
engine::Component* TextComponent(GameObject* o) {
    for (const auto& c : o->components())
        if (c->type().FindField("text")) return c.get();
    return nullptr;
}

// Saves every described field under its name; fields[f.name] makes the entry that the save
// function then fills.
json ComponentJson(engine::Component* c) {
    json fields = json::object();
    engine::SaveContext ctx;
    for (const auto& f : c->type().fields) f.ops->save(f.In(static_cast<const void*>(c)), fields[f.name], ctx);
    return json{{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", fields}};
}

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

// Defined here, where ScriptedInput is a complete type, as deleting it through a smart pointer
// requires.
ScenarioRunner::~ScenarioRunner() = default;

// Made on first use from the input state the host has at that moment. Execute drops it after a
// boot, so the next finger command makes a new one from the running game's input.
engine::ScriptedInput& ScenarioRunner::Finger() {
    if (!finger_) finger_ = std::make_unique<engine::ScriptedInput>(host_.input());
    return *finger_;
}

int ScenarioRunner::RunText(const std::string& script) { return Run(ParseScenario(script)); }

// Stops at the first command that fails. The quit test comes after each command and waits for
// booted_, since before that there is no game that could have ended.
int ScenarioRunner::Run(const ParseResult& script) {
    if (!script.ok()) {
        err_ << script.error << "\n";
        return 2;
    }
    for (const Command& c : script.commands) {
        if (!Execute(c)) return 1;
        if (booted_ && host_.quitRequested()) {
            // As the program does: the game has ended, so nothing after this line can run.
            out_ << "line " << c.line << ": the game quit\n";
            return 0;
        }
    }
    return 0;
}

// The result is false every time, so a handler can write "return Fail(...)" and Run ends with
// status 1.
bool ScenarioRunner::Fail(const Command& c, const std::string& message) {
    err_ << "line " << c.line << ": " << message << "\n";
    err_.flush();
    return false;
}

void ScenarioRunner::Frames(float seconds) {
    // Rounds to the nearest frame instead of cutting off, so a quotient just below a whole number
    // does not lose a frame. With frames of 1/60 s, 0.5 s is 30 frames, while 0.005 s rounds to
    // none.
    const int n = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < n; ++i) host_.StepFrame();
}

// Scenario positions are fractions of the screen: 0.5 0.6 on 540 by 960 becomes the pixel (270,
// 576). Nothing is clamped, so a fraction above 1 lands off the screen.
glm::vec2 ScenarioRunner::ToPixels(float vx, float vy) const {
    const glm::ivec2 size = host_.screenSize();
    return {vx * static_cast<float>(size.x), vy * static_cast<float>(size.y)};
}

namespace {

// One step of an indexed path: "NAME[k]" is the k-th (from 0) of the objects so named there.
struct PathStep {
    std::string name;
    int index = 0;
};

// Cuts the path at its slashes: "Shops/Orange[1]" becomes Shops with index 0 and Orange with index
// 1. Empty parts are skipped, so doubled or leading slashes do not matter. A malformed index, or a
// path with no parts at all, gives nullopt.
std::optional<std::vector<PathStep>> SplitIndexedPath(const std::string& path) {
    std::vector<PathStep> steps;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        PathStep step{part, 0};
        const size_t open = part.find('[');
        if (open != std::string::npos) {
            // Refuses a missing closing bracket, "[0]" without a name and "A[]" without digits.
            // For "A[]" the bracket is at 1 and the size is 3, so 1 + 2 >= 3 holds; "A[0]" has
            // size 4 and passes.
            if (part.back() != ']' || open == 0 || open + 2 >= part.size()) return std::nullopt;
            const std::string digits = part.substr(open + 1, part.size() - open - 2);
            // At most six digits, so stoi cannot overflow and throw. Allowing digits alone also
            // rules out "A[-1]" and "A[1][2]", whose inner text would be "1][2".
            if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            step = {part.substr(0, open), std::stoi(digits)};
        }
        steps.push_back(step);
    }
    if (steps.empty()) return std::nullopt;
    return steps;
}

// Follows the steps from index first on, so a caller that has already matched the root passes 1.
// With no steps left it returns the starting object; a step without a match gives null.
GameObject* Descend(GameObject* from, const std::vector<PathStep>& steps, size_t first) {
    GameObject* at = from;
    for (size_t i = first; at && i < steps.size(); ++i) {
        GameObject* next = nullptr;
        int seen = 0;
        // The count goes up only when the name matches, because && skips its right side otherwise.
        // Among children A, B, A the step "A[1]" therefore picks the third.
        for (const auto& child : at->children())
            if (child->name() == steps[i].name && seen++ == steps[i].index) {
                next = child.get();
                break;
            }
        at = next;
    }
    return at;
}

GameObject* FindIndexedPath(engine::Engine& e, const std::string& path) {
    const auto steps = SplitIndexedPath(path);
    if (!steps) return nullptr;
    if (GameObject* canvas = GameObject::Find("Canvas"))
        if (GameObject* o = Descend(canvas, *steps, 0)) return o;
    const PathStep& root = steps->front();
    // The count runs on from the active scene into the persistent objects: with two roots named X
    // in the scene, "X[2]" is the first X among the persistent ones. The root that matches settles
    // the search, even when the rest of the path is not below it.
    int seen = 0;
    for (engine::ObjectContainer* c : {&e.activeScene(), &e.persistent()})
        for (const auto& r : c->roots())
            if (r->name() == root.name && seen++ == root.index) return Descend(r.get(), *steps, 1);
    return nullptr;
}

}  // namespace

// Looks below the Canvas first, then from the root objects. So "BeginPanel/StartPanel" needs no
// prefix, and "Canvas/TapHint" is still found through the root named Canvas. If both would match,
// the one below the Canvas wins. A bracket anywhere switches to the indexed search.
GameObject* ScenarioRunner::FindPath(const std::string& path) {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e || path.empty()) return nullptr;
    if (path.find('[') != std::string::npos) return FindIndexedPath(*e, path);
    if (GameObject* canvas = GameObject::Find("Canvas"))
        if (GameObject* o = canvas->FindChild(path)) return o;
    // Without a slash find gives npos, and substr then takes the whole path as the root's name.
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    // A root with the right name but without the rest of the path does not end the search; a later
    // root of the same name may still have it.
    for (engine::ObjectContainer* c : {&e->activeScene(), &e->persistent()})
        for (const auto& r : c->roots())
            if (r->name() == rootName)
                if (GameObject* o = slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1))) return o;
    return nullptr;
}

bool ScenarioRunner::Execute(const Command& c) {
    using K = Command::Kind;
    // Preferences can be set before boot so that a script prepares the store ahead of the game's
    // first frame.
    const bool needsGame = c.kind != K::PrefsSet && c.kind != K::Boot;
    if (needsGame && !booted_) return Fail(c, "the game is not running yet (use boot first)");
    switch (c.kind) {
        case K::PrefsSet:
            // Quotes decide the stored type: 300 is written as an integer, "300" in quotes as a
            // string. An unquoted value that ParseInt32 does not take is stored as a string too.
            if (const std::optional<int> i = c.value.quoted ? std::nullopt : ParseInt32(c.value.text))
                host_.Prefs().SetInt(c.path, *i);
            else
                host_.Prefs().SetString(c.path, c.value.text);
            return true;
        case K::Boot:
            if (booted_) return Fail(c, "the game is already running");
            if (!host_.Boot()) return Fail(c, "the game did not boot");
            booted_ = true;
            finger_.reset();  // the running game has its own input state
            return true;
        case K::Wait:
            Frames(c.seconds);
            return true;
        case K::Press:
        case K::Move:
        case K::Release:
        case K::Tap:
        case K::Key:
        case K::Focus: return Touch(c);
        case K::Click: return ClickPath(c);
        case K::WalkTo: return WalkTo(c);
        case K::Screenshot: {
            std::string error;
            if (!host_.Screenshot(c.path, error)) return Fail(c, "screenshot " + c.path + " failed: " + error);
            return true;
        }
        case K::PrintPrefs: PrintPrefs(); return true;
        case K::PrintObject: PrintObject(c); return true;
        case K::PrintText: PrintText(c); return true;
        case K::ExpectPrefs: return ExpectPrefs(c);
        case K::ExpectText: return ExpectText(c);
        case K::ExpectActive: return ExpectActive(c);
        case K::ExpectObject: return ExpectObject(c);
    }
    return true;
}

// Each case changes the input first and steps frames after, so the game meets the change within
// this command and the next one sees its effect.
bool ScenarioRunner::Touch(const Command& c) {
    using K = Command::Kind;
    switch (c.kind) {
        case K::Press:
            pointer_ = ToPixels(c.x, c.y);
            Finger().Press(pointer_.x, pointer_.y);
            host_.StepFrame();
            return true;
        case K::Move: {
            const glm::vec2 target = ToPixels(c.x, c.y);
            // At least one frame, so a move of 0 s still happens, as a jump.
            const int frames = std::max(1, static_cast<int>(std::lround(c.seconds / kFrame)));
            const glm::vec2 from = pointer_;
            for (int i = 1; i <= frames; ++i) {
                // Worked out from the fixed start rather than added up, so rounding does not
                // gather along the way. A move of 0.1 s takes 6 frames, each a sixth of the
                // distance, and the last one is at the target.
                pointer_ = from + (target - from) * (static_cast<float>(i) / static_cast<float>(frames));
                Finger().MoveTo(pointer_.x, pointer_.y);
                host_.StepFrame();
            }
            return true;
        }
        case K::Release:
            // Brings the finger to the last remembered place before lifting it, so the release
            // happens where the previous command left it.
            Finger().MoveTo(pointer_.x, pointer_.y);
            Finger().Release();
            host_.StepFrame();
            return true;
        case K::Tap:
            pointer_ = ToPixels(c.x, c.y);
            Finger().Tap(pointer_.x, pointer_.y);
            // A tap steps two frames where a press or a release steps one, so it moves the game on
            // by 1/30 s.
            host_.StepFrame();
            host_.StepFrame();
            return true;
        case K::Key: {
            const engine::Key key = engine::KeyFromName(c.path);
            // An unknown name fails before any input is set or a frame is run.
            if (key == engine::Key::None) return Fail(c, "unknown key \"" + c.path + "\"");
            Finger().Key(key);
            host_.StepFrame();
            host_.StepFrame();
            return true;
        }
        case K::Focus:
            host_.SetFocus(c.value.text == "gained");
            host_.StepFrame();
            return true;
        default: return true;
    }
}

// A missing object counts as not active, so expecting "not active" also passes when the path finds
// nothing. Only the failure message tells the two apart.
bool ScenarioRunner::ExpectActive(const Command& c) {
    GameObject* o = FindPath(c.path);
    const bool active = o && o->activeInHierarchy();
    const bool want = c.value.text == "true";
    if (active != want)
        return Fail(c, "expected " + c.path + " to be " + (want ? "active" : "not active") + ", found " +
                           (o ? (active ? "active" : "not active") : "no such object"));
    return true;
}

// Taps the object's place on the screen rather than calling the object, so the click takes the
// same input path as a finger. An inactive object is refused before any input.
bool ScenarioRunner::ClickPath(const Command& c) {
    GameObject* o = FindPath(c.path);
    if (!o) return Fail(c, "click " + c.path + ": no such object");
    if (!o->activeInHierarchy()) return Fail(c, "click " + c.path + ": the object is not active");
    glm::vec2 at;
    if (o->transform()->isRect()) {
        at = static_cast<engine::RectTransform*>(o->transform())->worldRect().center();
    } else if (engine::Camera* cam = engine::Camera::main()) {
        const glm::vec3 s = cam->WorldToScreenPoint(o->transform()->position());
        at = {s.x, s.y};
    } else {
        return Fail(c, "click " + c.path + ": not a UI element and no camera to find it on screen");
    }
    // Remembered so that a move or release after the click starts from here.
    pointer_ = at;
    Finger().Tap(at.x, at.y);
    host_.StepFrame();
    host_.StepFrame();
    return true;
}

// Steers in a straight line: the finger is pressed at an anchor in the lower part of the screen
// and, before each frame, set off from it towards the target. It knows no way round obstacles, and
// a character held up by one runs into the timeout.
bool ScenarioRunner::WalkTo(const Command& c) {
    GameObject* target = FindPath(c.path);
    if (!target) return Fail(c, "walkto " + c.path + ": no such object");
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return Fail(c, "walkto " + c.path + ": no active object tagged \"Player\"");
    constexpr float kArrived = 0.15f;  // units, on the ground plane
    const glm::ivec2 screen = host_.screenSize();
    const glm::vec2 anchor{0.5f * static_cast<float>(screen.x), 0.3f * static_cast<float>(screen.y)};
    const float reach = 0.1f * static_cast<float>(screen.y);
    // The frames run below can destroy either object, which would leave a raw pointer dangling.
    // From here on both are reached through these references, tested before each use.
    engine::Ref<GameObject> playerRef(player), targetRef(target);

    Finger().Press(anchor.x, anchor.y);
    host_.StepFrame();
    const int maxFrames = static_cast<int>(kWalkTimeout / kFrame);
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (!playerRef || !targetRef) break;
        const glm::vec3 p = playerRef->transform()->position();
        const glm::vec3 t = targetRef->transform()->position();
        // Height is left out, so a target above or below the character still counts as reached.
        const glm::vec2 flat{t.x - p.x, t.z - p.z};
        // Leaving here also keeps a zero vector away from normalize below, which would give NaN.
        if (glm::length(flat) <= kArrived) {
            // The frame after the release lets the game see the finger lifted before the next
            // command.
            Finger().Release();
            host_.StepFrame();
            return true;
        }
        // A finger held down and pushed the way the character should go: the game's stick reads a drag
        // to the right as +x and a drag up the screen as +z.
        const glm::vec2 dir = glm::normalize(flat);
        // The finger stays at one distance from the anchor whatever the way to go. With 3 units to
        // go in x and 4 in z, dir is (0.6, 0.8); on 540 by 960 the anchor is (270, 288) and reach
        // 96, so the finger goes to (327.6, 364.8).
        pointer_ = anchor + dir * reach;
        Finger().MoveTo(pointer_.x, pointer_.y);
        host_.StepFrame();
    }
    // Reached on a timeout or when one of the objects is gone. The finger is lifted here as well,
    // so the failed walk does not leave it pressed.
    Finger().Release();
    host_.StepFrame();
    const std::string where = playerRef ? Format(playerRef->transform()->position()) : std::string("gone");
    return Fail(c, "walkto " + c.path + ": expected the character on it within 20 s, found it at " + where +
                       (targetRef ? ", target at " + Format(targetRef->transform()->position()) : std::string()));
}

bool ScenarioRunner::ExpectObject(const Command& c) {
    GameObject* o = FindPath(c.path);
    if (!o) return Fail(c, "expected object " + c.path + ", found no such object");
    const std::string& field = c.field;
    // Splits at the first dot: "position.x" gives position and x, and whatever follows the first
    // dot stays together in tail. The four transform names are tried before component types.
    const size_t dot = field.find('.');
    const std::string head = field.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : field.substr(dot + 1);
    engine::Transform* t = o->transform();
    std::optional<glm::vec3> vec;
    if (head == "position") vec = t->position();
    else if (head == "localPosition") vec = t->localPosition();
    else if (head == "eulerAngles") vec = t->eulerAngles();
    else if (head == "scale") vec = t->localScale();

    ScenarioValue actual;
    if (vec) {
        if (tail.empty()) {
            // A whole vector compares component by component against "x,y,z".
            std::vector<double> want;
            std::stringstream ss(c.value.text);
            std::string part;
            while (std::getline(ss, part, ',')) want.push_back(std::strtod(part.c_str(), nullptr));
            // Three numbers have no order as a whole, so less-than and its kind are refused here;
            // a single axis can still use them.
            if (want.size() != 3 || (c.op != CompareOp::Equal && c.op != CompareOp::NotEqual))
                return Fail(c, "a whole vector compares with == or != against \"x,y,z\"");
            // Equal means that each axis is within 0.0001, which absorbs float rounding: 1.00005
            // matches 1, while 1.001 does not.
            bool eq = true;
            for (int i = 0; i < 3; ++i) eq = eq && std::fabs((*vec)[i] - want[static_cast<size_t>(i)]) <= 1e-4;
            // Fails when the finding and the operator disagree: equal vectors under != as well as
            // different ones under ==.
            if (eq != (c.op == CompareOp::Equal))
                return Fail(c, "expected " + c.path + "." + field + " " + ToString(c.op) + " " + c.value.text +
                                   ", found " + Format(*vec));
            return true;
        }
        const int axis = tail == "x" ? 0 : tail == "y" ? 1 : tail == "z" ? 2 : -1;
        if (axis < 0) return Fail(c, "unknown vector part \"" + tail + "\" (use x, y or z)");
        actual = NumberValue((*vec)[axis]);
    } else {
        // A name without a dot that is no transform vector cannot name a field, because a
        // component's field is written as type, dot, field.
        if (tail.empty()) return Fail(c, "unknown field \"" + field + "\"");
        engine::Component* comp = o->GetComponentByTypeName(head);
        if (!comp) return Fail(c, "expected a " + head + " on " + c.path + ", found none");
        auto v = FieldValue(comp, tail);
        if (!v) return Fail(c, head + " has no stored field \"" + tail + "\"");
        actual = *v;
    }
    if (!Compare(actual, c.op, c.value))
        return Fail(c, "expected " + c.path + "." + field + " " + ToString(c.op) + " " + c.value.text + ", found " +
                           actual.text);
    return true;
}

bool ScenarioRunner::ExpectText(const Command& c) {
    GameObject* o = FindPath(c.path);
    if (!o) return Fail(c, "expected text at " + c.path + ", found no such object");
    engine::Component* t = TextComponent(o);
    if (!t) return Fail(c, "expected text at " + c.path + ", found an object without a label");
    // The dereference holds because TextComponent returns a component only if it has a described
    // "text" field.
    ScenarioValue actual = *FieldValue(t, "text");
    actual.number.reset();  // texts compare as written
    ScenarioValue want = c.value;
    want.number.reset();
    if (!Compare(actual, c.op, want))
        return Fail(c, "expected text of " + c.path + " " + ToString(c.op) + " \"" + c.value.text + "\", found \"" +
                           actual.text + "\"");
    return true;
}

bool ScenarioRunner::ExpectPrefs(const Command& c) {
    engine::IPreferences& prefs = host_.Prefs();
    ScenarioValue actual;
    bool found = false;
    // Goes through the stored entries instead of asking for the key, which tells a missing key
    // from a stored value and shows whether it was stored as an integer.
    for (const auto& e : prefs.entries())
        if (e.key == c.path) {
            found = true;
            actual = e.isInt ? NumberValue(e.intValue) : TextValue(e.stringValue);
        }
    std::string note;
    if (!found) {
        // A key the game has never written reads as the game's default for it.
        const auto fallback = host_.PrefDefault(c.path);
        if (!fallback)
            return Fail(c, "expected prefs " + c.path + " " + ToString(c.op) + " " + c.value.text + ", found no value");
        // The default arrives as text. When all of it reads as a number, the number is added, so a
        // default of "10" compares like a stored integer 10.
        actual = TextValue(*fallback);
        if (auto n = ParseNumberText(*fallback)) actual.number = n;
        note = " (not stored: the game's default)";
    }
    if (!Compare(actual, c.op, c.value))
        return Fail(c, "expected prefs " + c.path + " " + ToString(c.op) + " " + c.value.text + ", found " +
                           (actual.text.empty() ? std::string("\"\"") : actual.text) + note);
    return true;
}

// One line of JSON. Its object keeps keys sorted, so the output does not depend on the order of
// the store.
void ScenarioRunner::PrintPrefs() {
    json all = json::object();
    for (const auto& e : host_.Prefs().entries()) all[e.key] = e.isInt ? json(e.intValue) : json(e.stringValue);
    out_ << json{{"prefs", all}}.dump() << "\n";
}

// Printing never fails a scenario: a missing object is reported with "found" false and the script
// goes on.
void ScenarioRunner::PrintObject(const Command& c) {
    GameObject* o = FindPath(c.path);
    if (!o) {
        out_ << json{{"object", c.path}, {"found", false}}.dump() << "\n";
        return;
    }
    json comps = json::array();
    for (const auto& comp : o->components()) comps.push_back(ComponentJson(comp.get()));
    engine::Transform* t = o->transform();
    json printed{{"object", c.path},
                 {"found", true},
                 {"name", o->name()},
                 {"tag", o->tag()},
                 {"active", o->activeInHierarchy()},
                 {"position", Vec(t->position())},
                 {"localPosition", Vec(t->localPosition())},
                 {"eulerAngles", Vec(t->eulerAngles())},
                 {"scale", Vec(t->localScale())}};
    // Where it is on screen: a UI element's rectangle in the pixels of its position, anything else the main
    // camera's screen point (in front of the camera when the depth is above 0).
    if (t->isRect()) {
        const engine::Rect r = static_cast<engine::RectTransform*>(t)->worldRect();
        // Two opposite corners, not a corner and a size: x 10, y 20, width 100 and height 50 print
        // as [10,20,110,70].
        printed["screenRect"] = json::array({r.x, r.y, r.x + r.width, r.y + r.height});
    } else if (const engine::Camera* cam = engine::Camera::main()) {
        printed["screen"] = Vec(cam->WorldToScreenPoint(t->position()));
    }
    printed["components"] = comps;
    out_ << printed.dump() << "\n";
}

// A missing object and one without a text field print the same "found" false; printing the object
// itself tells them apart.
void ScenarioRunner::PrintText(const Command& c) {
    GameObject* o = FindPath(c.path);
    engine::Component* t = o ? TextComponent(o) : nullptr;
    if (!t) {
        out_ << json{{"text", c.path}, {"found", false}}.dump() << "\n";
        return;
    }
    out_ << json{{"text", c.path}, {"found", true}, {"value", FieldValue(t, "text")->text}}.dump() << "\n";
}

}  // namespace snack
