/*
 * Watches the player each frame and shows the hint for the next thing still to be learnt. The
 * walk, shop and start hints wait for one another, so at most one of them is up; the tap hint
 * depends only on the countdown. What has been learnt is a set of bits, held in done_ and written
 * to the save as each bit is gained. Update first records progress, then shows or hides the hints
 * from it, and last moves the visible arrow hint over its target.
 */
#include "game/screens/FirstRunHints.h"

#include <algorithm>
#include <limits>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"
#include "game/feeding/FoodInfo.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(FirstRunHints)

namespace {

// Called for each hint every frame, so the active state is touched only when it changes.
void Show(engine::GameObject* hint, bool on) {
    if (hint && hint->activeSelf() != on) hint->SetActive(on);
}

}  // namespace

void FirstRunHints::Describe(engine::Fields& f) {
    f.Field("walk", &FirstRunHints::walk);
    f.Field("shop", &FirstRunHints::shop);
    f.Field("start", &FirstRunHints::start);
    f.Field("tap", &FirstRunHints::tap);
}

void FirstRunHints::Awake() {
    player_ = PlayerControl::Instance();
    done_ = GameData::HintsDone();  // only this component writes the key
    // A save from before the hints with progress in it is a returning player's: nothing to teach.
    if (done_ == 0 && (GameData::CurGameLevel() > 0 || GameData::HaveBuyFood() != 0 || GameData::PlayerRunPowerDate() > 0)) {
        done_ = kAll;
        GameData::SetHintsDone(kAll);
    }
    if (GameEvent* events = GameEvent::Instance())
        events->OnOpenBuyPanel.AddListener(this, &FirstRunHints::OnOpenBuyPanel);  // held by this component
}

void FirstRunHints::OnOpenBuyPanel(FoodTag /*tag*/) { MarkDone(Shop); }

void FirstRunHints::MarkDone(Hint h) {
    // Conditions such as the walked distance stay true once met; leaving early here keeps the save
    // from being written every frame.
    if (done(h)) return;
    done_ |= h;
    // The bit is added to the stored value, so bits already in the save are kept.
    GameData::SetHintsDone(GameData::HintsDone() | h);
}

void FirstRunHints::Update() {
    PlayerControl* p = player_.Get();
    if (!p) return;
    const glm::vec3 pos = p->transform()->position();
    // The first frame has no earlier position to measure from. lastPos_ is refreshed even while
    // the player cannot walk, so ground covered in a race is not counted when walking resumes.
    // Height is ignored.
    if (havePos_ && p->CanMove() && p->IsMove()) {
        walked_ += glm::length(glm::vec2(pos.x - lastPos_.x, pos.z - lastPos_.z));
        if (walked_ >= kWalkedEnough) MarkDone(Walk);
    }
    lastPos_ = pos;
    havePos_ = true;

    // A countdown is the time taps count; one with enough taps teaches the tap, and any teaches the line.
    if (p->CanClick() && !counting_) {
        counting_ = true;
        tapsBefore_ = GameData::PlayerClickCount();
        MarkDone(Start);
    } else if (!p->CanClick() && counting_) {
        counting_ = false;
        // With 20 taps stored at the start, 28 at the end makes 8 and the hint is learnt; 27
        // leaves it for the next countdown.
        if (GameData::PlayerClickCount() - tapsBefore_ >= kFastTaps) MarkDone(Tap);
    }

    const bool free = p->CanMove();
    const bool showWalk = free && !done(Walk);
    const bool showShop = free && done(Walk) && !done(Shop);
    const bool showStart = free && done(Walk) && done(Shop) && !done(Start);
    Show(walk.Get(), showWalk);
    Show(shop.Get(), showShop);
    Show(start.Get(), showStart);
    Show(tap.Get(), counting_ && !done(Tap));
    if (showShop) Place(shop.Get(), NearestShop());
    if (showStart) {
        const GameInfo* info = GameInfo::Instance();
        Place(start.Get(), info ? info->startDistanceCheck.Get() : nullptr);
    }
}

// Distance includes height, and on a tie the earlier child wins. With no usable shop the result is
// nullptr, and Place then leaves the hint where it was.
engine::GameObject* FirstRunHints::NearestShop() const {
    engine::GameObject* shops = engine::GameObject::Find("Shops");
    const PlayerControl* p = player_.Get();
    if (!shops || !p) return nullptr;
    const glm::vec3 at = p->transform()->position();
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& child : shops->children()) {
        if (!child->activeInHierarchy() || !child->GetComponent<FoodInfo>()) continue;
        const float d = glm::distance(child->transform()->position(), at);
        if (d < bestDistance) bestDistance = d, best = child.get();
    }
    return best;
}

void FirstRunHints::Place(engine::GameObject* hint, engine::GameObject* over) {
    engine::Camera* camera = engine::Camera::main();
    if (!hint || !over || !camera) return;
    const glm::vec3 point = over->transform()->position() + glm::vec3(0.0f, kArrowAbove, 0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    // The hint stays whole on screen: near an edge its label slides in while its arrow keeps pointing.
    float x = screen.x;
    float shift = 0.0f;
    if (hint->transform()->isRect()) {
        const engine::Rect r = static_cast<engine::RectTransform*>(hint->transform())->worldRect();
        const float half = 0.5f * r.width, width = static_cast<float>(engine::Camera::screenWidth());
        // Clamping needs a lower bound no higher than the upper one, so a hint as wide as the
        // screen is not clamped. Example: width 1000, half 330 and a target at 900 give x = 670
        // and a shift of 230, which puts the arrow back at 900.
        if (half * 2.0f < width) x = std::clamp(screen.x, half, width - half);
        shift = screen.x - x;
    }
    hint->transform()->SetPosition(glm::vec3(x, screen.y, hint->transform()->position().z));
    for (const auto& child : hint->children()) {
        if (child->name() != "Arrow") continue;
        // Its own LoopMove bobs it up and down; the side is set here.
        const glm::vec3 at = child->transform()->position();
        child->transform()->SetPosition(glm::vec3(x + shift, at.y, at.z));
    }
}
