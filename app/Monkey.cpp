#include "app/Monkey.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWalk.h"
#include "game/screens/PressTrigger.h"
#include "game/state/GameData.h"
#include "game/ui/UIManager.h"
#include "view/VL_Controller.h"

namespace snack {
namespace {

// The ways on from each panel, as paths under the panel's object. A name with a '/' is a part of a panel
// that is shown by activating it (the buy panel and the in-run result inside the gaming panel). A view
// not listed here counts any control that takes presses.
struct PanelWays {
    const char* panel;
    std::vector<const char*> waysOn;
};

const std::array<PanelWays, 9> kPanels = {{
    // Over the begin panel the privacy page's close (or cancel) is the way back to it.
    {"BeginPanel", {"StartPanel", "ShopBtn", "Privacy/Card/Info/CloseBtn", "Privacy/Card/Confirm/CancelBtn"}},
    {"BeginPanel/Privacy", {"Card/Info/CloseBtn", "Card/Confirm/CancelBtn"}},
    {"GamingPanel", {"RestartBtn", "CompleteBtn", "FailBtn"}},
    {"GamingPanel/BuyPanel", {"CloseBtn"}},
    {"GamingPanel/Complete", {"BackBtn"}},
    {"GameCompletePanel", {"NextBtn", "MultipleRVBtn", "OpenPrizeBtn", "GiveUpPrizeBtn"}},
    {"GameFailPanel", {"SkipBtn", "RetryBtn"}},
    {"PrizePanel", {"Card/CollectBtn"}},
    {"StorePanel", {"Main/CloseBtn"}},
}};

// Keys a player might hit: Escape goes back (and ends the game at the begin panel), V adds money, the
// rest mean nothing to the game and must do no harm.
constexpr std::array<engine::Key, 16> kKeys = {
    engine::Key::Escape, engine::Key::V,     engine::Key::V,      engine::Key::Space,
    engine::Key::Return, engine::Key::Backspace, engine::Key::Tab, engine::Key::Left,
    engine::Key::Right,  engine::Key::Up,    engine::Key::Down,   engine::Key::A,
    engine::Key::W,      engine::Key::S,     engine::Key::Digit1, engine::Key::F1};

const PanelWays* WaysOf(const std::string& panel) {
    for (const PanelWays& p : kPanels)
        if (panel == p.panel) return &p;
    return nullptr;
}

engine::RectTransform* RectOf(engine::GameObject* o) {
    return o && o->transform()->isRect() ? static_cast<engine::RectTransform*>(o->transform()) : nullptr;
}

bool TakesPresses(engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (engine::Selectable* s = o->GetComponent<engine::Selectable>()) return s->isInteractable();
    if (PressTrigger* t = o->GetComponent<PressTrigger>()) return t->enabled();
    return false;
}

bool OnScreen(const engine::Rect& r, glm::ivec2 screen) {
    return r.width > 0 && r.height > 0 && r.x < static_cast<float>(screen.x) && r.y < static_cast<float>(screen.y) &&
           r.x + r.width > 0 && r.y + r.height > 0;
}

// A press at the control's centre would reach it: it takes presses, its centre is on screen and the
// topmost graphic there is the control or a part of it.
bool Reachable(engine::GameObject* control, glm::ivec2 screen) {
    if (!TakesPresses(control)) return false;
    engine::RectTransform* rect = RectOf(control);
    if (!rect) return false;
    const glm::vec2 c = rect->worldRect().center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(screen.x) || c.y > static_cast<float>(screen.y)) return false;
    const engine::UiHit hit = engine::RaycastUi(c);
    return hit && hit.graphic->gameObject()->IsChildOf(control);
}

bool HasWayOn(engine::GameObject* panel, const PanelWays* ways, glm::ivec2 screen) {
    if (ways) {
        for (const char* path : ways->waysOn)
            if (Reachable(panel->FindChild(path), screen)) return true;
        return false;
    }
    for (engine::Selectable* s : panel->GetComponentsInChildren<engine::Selectable>())
        if (Reachable(s->gameObject(), screen)) return true;
    for (PressTrigger* t : panel->GetComponentsInChildren<PressTrigger>())
        if (Reachable(t->gameObject(), screen)) return true;
    return false;
}

}  // namespace

// Every error logged while the monkey plays.
class Monkey::ErrorLog : public engine::ILogSink {
public:
    ErrorLog() { engine::Log::AddSink(this); }
    ~ErrorLog() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogLine& line) override {
        if (line.level == engine::LogLevel::Error && first.empty())
            first = line.message + (line.context.empty() ? "" : " (" + line.context + ")");
    }
    std::string first;
};

// What the finger does over the next frames.
struct Monkey::Action {
    enum class Kind { Tap, Hold, Drag, Walk, Key, Idle } kind = Kind::Idle;
    glm::vec2 from{0.0f}, to{0.0f};
    engine::Key key = engine::Key::None;
    int frames = 0;  // 0: pick the next action
    int step = 0;
    std::unique_ptr<engine::ScriptedInput> finger;
};

Monkey::Monkey(const ProgramOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), random_(options.seed), action_(std::make_unique<Action>()) {}

Monkey::~Monkey() {
    action_.reset();
    game_.reset();
}

float Monkey::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

int Monkey::Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

bool Monkey::Broken(const std::string& what) {
    err_ << "monkey: frame " << frame_ << ": " << what << "\n";
    err_.flush();
    return false;
}

bool Monkey::Start() {
    action_ = std::make_unique<Action>();
    game_.reset();
    lastWayOut_.clear();
    game_ = std::make_unique<GameRuntime>(options_);
    ++starts_;
    if (!game_->Boot()) return Broken("the game did not start" + (errors_->first.empty() ? "" : ": " + errors_->first));
    return Check();
}

int Monkey::Run(int frames) {
    errors_ = std::make_unique<ErrorLog>();
    engine::Log::SetConsoleEnabled(false);  // the data folder's game.log keeps every line
    struct ConsoleBack {
        ~ConsoleBack() { engine::Log::SetConsoleEnabled(true); }
    } consoleBack;
    if (!Start()) return 1;
    while (frame_ < frames) {
        if (action_->step >= action_->frames) NextAction();
        PlayActionFrame();
        game_->StepFrame();
        ++frame_;
        if (!Check()) return 1;
        if (game_->quitRequested() && frame_ < frames && !Start()) return 1;
    }
    nlohmann::json panels = nlohmann::json::object(), actions = nlohmann::json::object();
    for (const auto& [name, n] : panelFrames_) panels[name] = n;
    for (const auto& [name, n] : actionCounts_) actions[name] = n;
    out_ << nlohmann::json{{"frames", frame_},       {"seed", options_.seed},
                           {"starts", starts_},      {"level", GameData::CurGameLevel()},
                           {"money", GameData::PlayerMoney()}, {"actions", actions},
                           {"panels", panels}}
                .dump()
         << "\n";
    return 0;
}

void Monkey::NextAction() {
    using Kind = Action::Kind;
    std::unique_ptr<engine::ScriptedInput> finger = std::move(action_->finger);
    *action_ = Action{};
    action_->finger = finger ? std::move(finger) : std::make_unique<engine::ScriptedInput>(game_->input());
    Action& a = *action_;
    const glm::vec2 screen = glm::vec2(game_->screenSize());
    const glm::vec2 anywhere{Uniform(0, screen.x), Uniform(0, screen.y)};
    const int roll = Between(0, 99);
    if (roll < 30) {
        // A tap on one of the controls on screen, somewhere inside it.
        std::vector<engine::GameObject*> controls;
        if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
            for (engine::Selectable* s : canvas->GetComponentsInChildren<engine::Selectable>())
                if (TakesPresses(s->gameObject())) controls.push_back(s->gameObject());
            for (PressTrigger* t : canvas->GetComponentsInChildren<PressTrigger>())
                if (TakesPresses(t->gameObject())) controls.push_back(t->gameObject());
        }
        a.kind = Kind::Tap;
        a.from = anywhere;
        if (!controls.empty()) {
            if (engine::RectTransform* rect = RectOf(controls[static_cast<size_t>(Between(0, static_cast<int>(controls.size()) - 1))])) {
                const engine::Rect r = rect->worldRect();
                a.from = {Uniform(r.x, r.x + r.width), Uniform(r.y, r.y + r.height)};
            }
        }
        a.frames = 2;
        ++actionCounts_["control"];
    } else if (roll < 45) {
        a.kind = Kind::Tap;
        a.from = anywhere;
        a.frames = 2;
        ++actionCounts_["tap"];
    } else if (roll < 55) {
        a.kind = Kind::Hold;
        a.from = anywhere;
        a.frames = Between(5, 90);
        ++actionCounts_["hold"];
    } else if (roll < 70) {
        // A drag: on the begin panel it starts the game, while walking it steers, over a list it scrolls.
        a.kind = Kind::Drag;
        a.from = anywhere;
        const float angle = Uniform(0.0f, 6.2831853f), reach = Uniform(0.05f, 0.5f) * screen.y;
        a.to = glm::clamp(a.from + reach * glm::vec2(std::cos(angle), std::sin(angle)), glm::vec2(0.0f), screen);
        a.frames = Between(3, 240);
        ++actionCounts_["drag"];
    } else if (roll < 80) {
        // A walk: the finger pushed one way and held there, mostly up the screen, where the shops and the
        // start line are.
        a.kind = Kind::Walk;
        a.from = anywhere;
        const float angle = Between(0, 1) == 0 ? Uniform(1.2f, 1.95f) : Uniform(0.0f, 6.2831853f);
        a.to = glm::clamp(a.from + Uniform(0.05f, 0.15f) * screen.y * glm::vec2(std::cos(angle), std::sin(angle)),
                          glm::vec2(0.0f), screen);
        a.frames = Between(60, 480);
        ++actionCounts_["walk"];
    } else if (roll < 81) {
        // Finished levels fill the prize bar a quarter at a time; now and then the monkey fills it at once
        // (as the tests do) to reach the prize panel after the next finished level.
        a.kind = Kind::Idle;
        a.frames = 1;
        game_->Prefs().SetInt("PrizeProgressValue", 100);
        ++actionCounts_["prize"];
    } else if (roll < 90) {
        a.kind = Kind::Key;
        a.key = kKeys[static_cast<size_t>(Between(0, static_cast<int>(kKeys.size()) - 1))];
        a.frames = 2;
        ++actionCounts_["key"];
    } else {
        a.kind = Kind::Idle;  // lets countdowns, races and animations run their course
        a.frames = Between(30, 600);
        ++actionCounts_["idle"];
    }
}

void Monkey::PlayActionFrame() {
    using Kind = Action::Kind;
    Action& a = *action_;
    engine::ScriptedInput& finger = *a.finger;
    const int step = a.step++;
    switch (a.kind) {
        case Kind::Tap:
            if (step == 0) finger.Tap(a.from.x, a.from.y);
            break;
        case Kind::Key:
            if (step == 0) finger.Key(a.key);
            break;
        case Kind::Hold:
            if (step == 0) finger.Press(a.from.x, a.from.y);
            if (step == a.frames - 1) finger.Release();
            break;
        case Kind::Drag: {
            if (step == 0) {
                finger.Press(a.from.x, a.from.y);
                break;
            }
            const float t = static_cast<float>(step) / static_cast<float>(a.frames - 1);
            const glm::vec2 at = a.from + (a.to - a.from) * t;
            finger.MoveTo(at.x, at.y);
            if (step == a.frames - 1) finger.Release();
            break;
        }
        case Kind::Walk:
            if (step == 0) finger.Press(a.from.x, a.from.y);
            if (step > 0 && step <= 10) {
                const glm::vec2 at = a.from + (a.to - a.from) * (static_cast<float>(step) / 10.0f);
                finger.MoveTo(at.x, at.y);
            }
            if (step == a.frames - 1) finger.Release();
            break;
        case Kind::Idle: break;
    }
}

bool Monkey::Check() {
    if (!errors_->first.empty()) return Broken("an error was logged: " + errors_->first);
    // The saved number itself: the game reads a negative one as 0, but must never write one.
    const int money = engine::Preferences::Current().GetInt("PlayerMoney", 0);
    if (money < 0) return Broken("the money is " + std::to_string(money));
    const int level = GameData::CurGameLevel();
    // A save that holds no level is a fresh one (the privacy page erased it): the levels start over.
    if (!engine::Preferences::Current().HasKey("GameLevel")) highestLevel_ = 0;
    if (level < highestLevel_)
        return Broken("the level fell from " + std::to_string(highestLevel_) + " to " + std::to_string(level));
    highestLevel_ = level;
    return CheckPanels();
}

bool Monkey::CheckPanels() {
    VL_Controller* ui = UIManager::Instance();
    engine::GameObject* root = ui ? ui->UIparent.Get() : nullptr;
    if (!root) return true;  // between scenes
    const glm::ivec2 screen = game_->screenSize();
    const int limit = static_cast<int>(kWayOutSeconds * 60.0f);
    std::map<std::string, int> seen;
    // A panel under another open panel waits for that one to close: the top one must have the way on.
    auto look = [&](const std::string& name, engine::GameObject* panel, bool onTop) {
        auto [it, opened] = lastWayOut_.try_emplace(name, frame_);
        seen.insert(*it);
        ++panelFrames_[name];
        engine::RectTransform* rect = RectOf(panel);
        const bool shown = panel->activeInHierarchy() && rect && OnScreen(rect->worldRect(), screen);
        if (shown && (!onTop || HasWayOn(panel, WaysOf(name), screen))) {
            seen[name] = frame_;
            return true;
        }
        if (frame_ - it->second <= limit) return true;
        return Broken("the open " + name + (shown ? " has had no way on" : " has been off screen or hidden") + " for " +
                      std::to_string(static_cast<int>(kWayOutSeconds)) + " s");
    };
    bool top = true;
    const auto& children = root->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        VL_AbstractView* view = nullptr;
        for (const auto& ref : ui->ViewPool())
            if (VL_AbstractView* v = ref.Get(); v && v->isOpen && v->gameObject() == child->get()) view = v;
        if (!view) continue;
        engine::GameObject* panel = view->gameObject();
        const std::string& table = view->VIEWTABLE;
        if (!look(table, panel, top)) return false;
        for (const PanelWays& part : kPanels) {
            const std::string name = part.panel;
            if (name.size() <= table.size() + 1 || name.compare(0, table.size() + 1, table + "/") != 0) continue;
            engine::GameObject* o = panel->FindChild(name.substr(table.size() + 1));
            if (o && o->activeInHierarchy() && !look(name, o, top)) return false;
        }
        top = false;
    }
    lastWayOut_ = std::move(seen);  // a panel that closed starts afresh when it opens again
    return true;
}

}  // namespace snack
