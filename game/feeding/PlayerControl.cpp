/*
 * Drives one character through walking, tapping for power, running and gliding home, with a few
 * flags deciding which part is live. Update reads the pointer and leaves the drag in offect;
 * FixedUpdate turns it into steps, and moves the character forward while startRun is set. The
 * power in curPower_ links the phases: Start loads it, a tap adds clickAddNum to it, StartRun
 * derives the speed from it and ReturnToStart loads the stored value again. RefreshClickAddNum has
 * to run before the taps, or they add an outdated amount. Start hooks StopRun and Return to
 * GameEvent.
 */
#include "game/feeding/PlayerControl.h"

// Contents: making the control (fields, start, the speed label); the food data's check; taps that make
// food and where the finger points; moving and running steps; the food that follows and the tap count;
// starting and stopping the run, its states; what a touched trigger does; the way back to the start.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/feeding/ClickNumAnima.h"
#include "game/feeding/FollowAnima.h"
#include "game/feeding/FoodObj.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/SpeedShow.h"
#include "game/feeding/StartPlace.h"
#include "game/sdk/Sdk.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/Haptics.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(PlayerControl)

namespace {

constexpr float kShakeTime = 0.1f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

void PlayerControl::Describe(engine::Fields& f) {
    DescribeSingleton(f);
    f.Field("showTar", &PlayerControl::showTar);
    f.Field("foodFollowTar", &PlayerControl::foodFollowTar);
    f.Field("curSpeedShow", &PlayerControl::curSpeedShow);
}

engine::Animator* PlayerControl::Anima() const { return anima_.Get(); }

void PlayerControl::Start() {
    anima_ = GetComponentInChildren<engine::Animator>(true);
    rigi = GetComponent<engine::Rigidbody>();
    windEff = GetComponentInChildren<engine::ParticleSystem>(true);
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    // A missing part is logged, not fatal: the methods below test these references before use, so
    // the rest keeps working without it.
    if (!anima_) engine::Log::Error("PlayerControl: the character has no Animator", this);
    if (!rigi) engine::Log::Error("PlayerControl: the character has no Rigidbody", this);
    if (!windEff) engine::Log::Error("PlayerControl: the character has no wind ParticleSystem", this);
    if (!gameInfo) engine::Log::Error("PlayerControl: the scene has no GameInfo", this);
    if (foodFollowTar.size() != static_cast<size_t>(kHolderCount))
        engine::Log::Error("PlayerControl: foodFollowTar holds " + std::to_string(foodFollowTar.size()) +
                               " holders instead of 3",
                           this);

    // Loaded before MakeSpeedShow, which writes this number on the new label straight away.
    curPower_ = GameData::PlayerPower();

    if (GameEvent* events = gameEvent.Get()) {
        events->OnRunComplete.AddListener(this, &PlayerControl::StopRun);
        events->OnClickReturn.AddListener(this, &PlayerControl::Return);
    } else {
        engine::Log::Error("PlayerControl: the scene has no GameEvent; the run cannot end", this);
    }

    if (!curSpeedShow) MakeSpeedShow();
    // Comes after gameInfo has been fetched, because the saved powers are matched against its food
    // records.
    CheckFoodData();
}

void PlayerControl::MakeSpeedShow() {
    GameInfo* info = gameInfo.Get();
    engine::GameObject* anchor = showTar.Get();
    if (!info || !info->speedShow || !anchor) {
        engine::Log::Error("PlayerControl: no power label: it needs GameInfo.speedShow and showTar", this);
        return;
    }
    // The copy starts at showTar's position but takes the local rotation of the template's root,
    // not the anchor's.
    engine::GameObject* copy = engine::Instantiate(info->speedShow, anchor->transform()->position(),
                                                   info->speedShow.root()->transform()->localRotation());
    SpeedShow* label = copy ? copy->GetComponent<SpeedShow>() : nullptr;
    if (!label) {
        engine::Log::Error("PlayerControl: the power label template \"" + info->speedShow.path() +
                               "\" has no SpeedShow",
                           this);
        return;
    }
    label->Follow(anchor);
    curSpeedShow = label;
    label->RefreshSpeedNum(curPower_);
}

void PlayerControl::ShowPower(int power) {
    if (SpeedShow* label = curSpeedShow.Get()) label->RefreshSpeedNum(power);
}

// Rebuilds the carried pieces from the saved text, which lists powers and not kinds of food. A
// value is looked up in every record: with records holding 1, 5, 25 and 5, 10, 20, a saved 5 makes
// one piece from the first record's second tier and one from the second record's first. Empty text
// or no GameInfo leaves the holders as they are.
void PlayerControl::CheckFoodData() {
    const std::string saved = GameData::CurFoods();
    GameInfo* info = gameInfo.Get();
    if (saved.empty() || !info) return;
    constexpr int kWarnedPieces = 5;  // a damaged text may hold millions; name a few, count the rest
    int made = 0;
    int unknown = 0;
    // One value more than the limit is asked for, so that a longer text still reaches the limit
    // test below, and is reported, when each value makes one piece.
    for (const int value : GameData::ParseCurFoods(saved, GameData::kMaxRestoredFoods + 1)) {
        bool known = false;
        // Every record holding the value adds a piece, not just the first one.
        for (const FoodInfoSetting& record : info->setting) {
            // The smaller count keeps the index inside a record that lists fewer powers than there
            // are tiers, and ignores entries beyond the last tier.
            const size_t tiers = std::min(record.addPower.size(), static_cast<size_t>(FoodInfoSetting::kTierCount));
            for (size_t j = 0; j < tiers; ++j) {
                if (record.addPower[j] != value) continue;
                known = true;
                if (made == GameData::kMaxRestoredFoods) {
                    // The text itself stays as saved; only what this scene builds is bounded.
                    engine::Log::Warning("PlayerControl: \"CurFoods\" holds more pieces than the " +
                                             std::to_string(GameData::kMaxRestoredFoods) +
                                             " a scene restores; the rest are not shown",
                                         this);
                    return;
                }
                // Powers and templates are separate lists, so a tier may have a power but no
                // template. Its value still counts as known, but uses up nothing of the limit.
                if (j < record.foodObj.size()) {
                    CreatFood(record.foodObj[j], value);
                    ++made;
                } else
                    engine::Log::Error("PlayerControl: " + std::string(FoodTagName(record.tag)) + " tier " +
                                           std::to_string(j + 1) + " has no piece template",
                                       this);
                // Ends the search in this record only: two tiers of equal power in one record give
                // a single piece, from the lower tier.
                break;
            }
        }
        // Unmatched values are all counted but only the first five are named: with eight of them,
        // five warnings appear here and the one after the loop reports 3 more.
        if (!known && ++unknown <= kWarnedPieces)
            engine::Log::Warning("PlayerControl: skipped a \"CurFoods\" piece of power " + std::to_string(value) +
                                     ", which no food of this level has",
                                 this);
    }
    if (unknown > kWarnedPieces)
        engine::Log::Warning("PlayerControl: skipped " + std::to_string(unknown - kWarnedPieces) +
                                 " more \"CurFoods\" pieces of powers no food of this level has",
                             this);
}

void PlayerControl::Update() {
    if (canClick_) ClickCreat();
    if (canMove_) CheckPos();
}

// Handles one tap, on the frame the pointer goes down. A missing canvas or effect only costs the
// floating number; the power, the tap count and the shake still follow.
void PlayerControl::ClickCreat() {
    if (!engine::Input::pointerDown()) return;
    SoundCues::Raise(SoundCue::Tap);
    Haptics::Feel(HapticCue::CountdownTap);
    GameInfo* info = gameInfo.Get();
    engine::GameObject* canvas = info ? info->canvas.Get() : nullptr;
    if (canvas) {
        // Reuse an idle effect from the pool; make one only when the pool is empty.
        engine::GameObject* pool = info->clickNumAnimaPool.Get();
        engine::GameObject* effect = nullptr;
        if (pool && pool->childCount() > 0) {
            effect = pool->GetChild(0);
            // Moving the effect under the canvas takes it out of the pool, so the next tap cannot
            // pick the same one while it is there.
            effect->SetParent(canvas, true);
        } else if (info->clickNumAnima) {
            effect = engine::Instantiate(info->clickNumAnima, canvas->transform());
            // Hidden until it has been placed, so that switching it on below is a real change from
            // off to on.
            if (effect) effect->SetActive(false);
        }
        if (effect) {
            const glm::vec2 pointer = engine::Input::pointerPosition();
            engine::Transform* t = effect->transform();
            // The pointer has only x and y; the effect keeps its own depth.
            t->SetPosition(glm::vec3(pointer, t->position().z));
            effect->SetActive(true);  // starts the burst
            if (ClickNumAnima* number = effect->GetComponent<ClickNumAnima>()) number->SetNum(clickAddNum);
        }
    } else {
        engine::Log::Error("PlayerControl: no canvas (GameInfo.canvas) for the tap number", this);
    }

    // The power is raised inside the routine, by the same amount as the number shown at the
    // finger.
    StartRoutine(RefreshSpeedShow(clickAddNum));
    transform()->SetLocalScale(glm::vec3(1.0f));
    GameData::AddPlayerClickCount(1);
    // The next shake starts from the rest scale set above.
    shake_.Kill();
    shake_ = engine::Tween::ShakeScale(transform(), kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
}

// Maps the pointer to the ground plane: across the screen becomes x, up the screen becomes z.
// Without a camera, a pointer at (540, 480) on a 1080 by 1920 screen gives (0.5, 0, 0.25).
glm::vec3 PlayerControl::MousePos() {
    const glm::vec2 pointer = engine::Input::pointerPosition();
    glm::vec3 viewport;
    if (engine::Camera* camera = engine::Camera::main()) {
        viewport = camera->ScreenToViewportPoint(glm::vec3(pointer, 0.0f));
    } else {
        if (!warnedNoCamera_) {
            engine::Log::Warning("PlayerControl: no main camera; the drag is read against the screen size", this);
            warnedNoCamera_ = true;
        }
        viewport = glm::vec3(pointer.x / static_cast<float>(engine::Camera::screenWidth()),
                             pointer.y / static_cast<float>(engine::Camera::screenHeight()), 0.0f);
    }
    return {viewport.x, 0.0f, viewport.y};
}

// Keeps the drag as an offset from where the finger went down: from (0.5, 0, 0.25) to (0.6, 0,
// 0.45) it is (0.1, 0, 0.2). The release is handled last, so its zero wins even if the pointer
// also counts as held in that frame.
void PlayerControl::CheckPos() {
    if (engine::Input::pointerDown()) startPos = MousePos();
    if (engine::Input::pointerHeld()) {
        curPos = MousePos();
        offect = glm::vec3(curPos.x - startPos.x, 0.0f, curPos.z - startPos.z);
    }
    if (engine::Input::pointerUp()) {
        offect = glm::vec3(0.0f);
        curPos = glm::vec3(0.0f);
        startPos = glm::vec3(0.0f);
    }
}

void PlayerControl::FixedUpdate() {
    // Counted on every step, whatever the flags say, because ReturnToStart waits for this number
    // to change before it turns contacts on again.
    ++fixedSteps_;
    if (canMove_) Move();
    if (startRun) RunStep();
}

void PlayerControl::Move() {
    const bool moving = !engine::IsZero(offect);
    if (moving) {
        engine::Transform* t = transform();
        t->SetPosition(t->position() + engine::SafeNormalize(offect) * kWalkSpeed * engine::Time::deltaTime());
        // Each step closes half of the angle left to the drag's direction: a turn of 90 degrees
        // has 45 left after one step and 22.5 after two. The share is per step, not scaled by
        // time.
        t->SetRotation(engine::QuatBlend(t->rotation(), engine::LookRotation(offect, kWorldUp), 0.5f));
    }
    if (engine::Animator* animator = anima_.Get()) animator->SetBool("Walk", moving);
    isMove_ = moving;
}

// Moves the character along its own forward direction, then updates the distance and tells the
// listeners. The animation speed is set again on each step, until StopRun puts it back to 1.
void PlayerControl::RunStep() {
    if (engine::Animator* animator = anima_.Get()) animator->speed = runAnimaSpeed;
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * runSpeed * engine::Time::deltaTime());
    GameInfo* info = gameInfo.Get();
    engine::GameObject* line = info ? info->startDistanceCheck.Get() : nullptr;
    if (line) {
        const float z = t->position().z;
        const glm::vec3 c = line->transform()->position();
        // The character's own x and y are left out, so drifting sideways adds no distance. With
        // the line at (0, 0, 4), a z of 10 gives 6, and a z of 4 or less gives 0.
        info->SetRunDistance(z > c.z ? glm::distance(glm::vec3(0.0f, 0.0f, z), c) : 0.0f);
    }
    // Raised after the distance is stored, so a listener that reads it gets this step's value.
    if (GameEvent* events = gameEvent.Get()) events->OnDistanceChange.Invoke();
}

// Hands pieces to the holders in turn. The power does not change here: a piece counts once
// RefreshClickAddNum sums up the holders.
void PlayerControl::CreatFood(const engine::Prefab& food, int addPower) {
    const int index = followIndex;
    // The turn moves on before the checks below, so a missing holder loses its own piece but does
    // not block the pieces after it.
    followIndex = followIndex >= kHolderCount - 1 ? 0 : followIndex + 1;
    engine::GameObject* holder =
        index < static_cast<int>(foodFollowTar.size()) ? foodFollowTar[static_cast<size_t>(index)].Get() : nullptr;
    if (!holder) {
        engine::Log::Error("PlayerControl: food holder " + std::to_string(index) + " is missing; the piece is lost",
                           this);
        return;
    }
    if (!food) {
        engine::Log::Error("PlayerControl: no piece template to put on the character", this);
        return;
    }
    engine::GameObject* piece = engine::Instantiate(food, holder->transform());
    if (!piece) return;
    if (FoodObj* obj = piece->GetComponent<FoodObj>())
        obj->SetAddPower(addPower);
    else
        engine::Log::Error("PlayerControl: the piece template \"" + food.path() + "\" has no FoodObj", piece);
    // Set after parenting, so the piece appears at the character and not at its holder's position.
    piece->transform()->SetPosition(transform()->position());
}

void PlayerControl::PowerRefresh(int add) { StartRoutine(RefreshSpeedShow(add)); }

// Fixes the worth of a tap for the whole countdown. With a power of 10 and pieces worth 5, 5 and
// 20 it is 40, so two taps lead to 50 and then 90; the sum is not taken again after each tap. A
// piece added later counts only after another call.
void PlayerControl::RefreshClickAddNum() {
    int sum = curPower_;
    for (const auto& ref : foodFollowTar) {
        engine::GameObject* holder = ref.Get();
        if (!holder) continue;
        for (int i = 0; i < holder->childCount(); ++i) {
            engine::GameObject* child = holder->GetChild(i);
            if (const FoodObj* piece = child->GetComponent<FoodObj>())
                sum = engine::SaturatingAdd(sum, piece->AddPower());
            else
                engine::Log::Error("PlayerControl: \"" + child->name() + "\" on a food holder is no food piece", this);
        }
    }
    clickAddNum = sum;
    Invoke(&PlayerControl::SetFoodFollow, kStowDelay);
}

// Turns off each holder's following and hangs it on its fistTar, keeping it in place if there is
// none. ReturnToStart undoes both.
void PlayerControl::SetFoodFollow() {
    for (const auto& ref : foodFollowTar) {
        engine::GameObject* holder = ref.Get();
        if (!holder) continue;
        FollowAnima* chain = holder->GetComponent<FollowAnima>();
        if (!chain) {
            engine::Log::Error("PlayerControl: food holder \"" + holder->name() + "\" has no FollowAnima", this);
            continue;
        }
        chain->follow = false;
        if (engine::GameObject* anchor = chain->fistTar.Get()) holder->SetParent(anchor, true);
    }
}

// Raises the power at once and lets only the label count up, so StartRun sees the full power even
// during a count. From 10 with 40 added, the label shows 30 after 0.15 s.
engine::Routine PlayerControl::RefreshSpeedShow(int addNum) {
    const float startNum = static_cast<float>(curPower_);
    curPower_ = engine::SaturatingAdd(curPower_, addNum);
    float elapsed = 0.0f;
    for (;;) {
        // CurPower is read at every step: a later tap moves the target of a count still running.
        const float share = engine::Clamp01(elapsed / kLabelRiseTime);
        const float shown = std::ceil(startNum + share * (static_cast<float>(curPower_) - startNum));
        // The value is whole already; the helper is here for its bounded conversion. The largest
        // int becomes 2147483648 as a float, one too many for a plain cast back to int.
        ShowPower(engine::RoundHalfEvenSaturated(static_cast<double>(shown)));
        co_await engine::Seconds{engine::Time::deltaTime()};
        elapsed += engine::Time::deltaTime();
        // Written as a negation so that an elapsed time that is not a number also ends the loop.
        if (!(elapsed <= kLabelRiseTime)) break;
    }
}

// Switches from tapping to running. The body is frozen first, and both speeds are set within this
// call, before a physics step can use them.
void PlayerControl::StartRun() {
    RunState();
    startRun = true;
    engine::Animator* animator = anima_.Get();
    if (animator) animator->SetBool("Run", true);

    GameInfo* info = gameInfo.Get();
    if (info && !info->startDistanceCheck)
        engine::Log::Error("PlayerControl: no start line (GameInfo.startDistanceCheck); the distance stays 0", this);
    if (info && info->maxRunAnimaSpeed <= 0.0f)
        engine::Log::Error("PlayerControl: GameInfo.maxRunAnimaSpeed must be above 0", this);
    const GameInfo::RunSpeeds speeds = info ? info->RunSpeedsFor(curPower_) : GameInfo::RunSpeeds{};
    // The floor keeps the character moving even when there is no GameInfo or the computed speed is
    // 0.
    runSpeed = std::max(kMinRunSpeed, speeds.speed);
    runAnimaSpeed = std::max(kMinRunSpeed, speeds.animaSpeed);
    const float share = speeds.blend;
    // Strictly above: a share of exactly 0.5 runs without wind.
    if (share > kWindThreshold)
        if (engine::ParticleSystem* wind = windEff.Get()) wind->Play();
    if (animator) animator->SetFloat("Blend", share);

    GameData::SetPlayerRunPowerDate(curPower_);
    // Formatted on the stack: the run starts in the middle of a frame.
    static constexpr std::string_view kStartRun = "StartRun and ClickCount:";
    // Sixteen characters are enough for the number, as a 32-bit integer takes at most 11 with its
    // sign. No terminator is written; the view below gets its length from where the digits end.
    char event[kStartRun.size() + 16];
    kStartRun.copy(event, kStartRun.size());
    const auto counted = std::to_chars(event + kStartRun.size(), event + sizeof event, GameData::PlayerClickCount());
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Undefined,
                                         std::string_view(event, static_cast<size_t>(counted.ptr - event)));
}

// Ends the running but leaves the body frozen; ReturnToStart frees it through IdleState once the
// character is home.
void PlayerControl::StopRun() {
    if (engine::Animator* animator = anima_.Get()) {
        animator->SetBool("Run", false);
        animator->SetBool("Complete", true);
        animator->speed = 1.0f;
    }
    startRun = false;
    if (engine::ParticleSystem* wind = windEff.Get()) wind->Stop();
    Sdk::Analytics().NewProgressionEvent(ProgressionStatus::Complete, "RunComplete");
}

// Height stays locked while x and z are free. Rotation is locked against physics only, since Move
// turns the character through its transform.
void PlayerControl::IdleState() {
    if (engine::Rigidbody* body = rigi.Get()) {
        body->SetFreezePosition({false, true, false});
        body->SetFreezeRotation(engine::FreezeAxes::All());
    }
}

// With everything frozen, the walls it hits cannot push or turn the character; RunStep moves it
// through the transform instead.
void PlayerControl::RunState() {
    if (engine::Rigidbody* body = rigi.Get()) {
        body->SetFreezePosition(engine::FreezeAxes::All());
        body->SetFreezeRotation(engine::FreezeAxes::All());
    }
}

void PlayerControl::OnTriggerEnter(engine::Collider* other) {
    if (!canCheck_ || !other) return;
    engine::GameObject* hit = other->gameObject();
    if (hit->CompareTag("Wall")) {
        // The wall piece turns solid and falls: the character knocks it over.
        if (engine::BoxCollider* box = hit->GetComponent<engine::BoxCollider>()) box->SetIsTrigger(false);
        // The wall's own body comes first; otherwise the one its collider is attached to, which
        // may sit on another object.
        engine::Rigidbody* body = hit->GetComponent<engine::Rigidbody>();
        if (!body) body = other->attachedRigidbody();
        if (body) body->SetIsKinematic(false);
    } else if (hit->CompareTag("Text")) {
        hit->SetActive(false);
    }
}

void PlayerControl::Return() { StartRoutine(ReturnToStart()); }

// Resets in a fixed order: contacts go off before the glide starts, walking comes back after it,
// and contacts come back last.
engine::Routine PlayerControl::ReturnToStart() {
    curPower_ = GameData::PlayerPower();  // the power of the run is not kept
    ShowPower(curPower_);
    if (engine::Animator* animator = anima_.Get()) animator->SetBool("Complete", false);
    canCheck_ = false;
    const engine::TweenHandle glide =
        engine::Tween::Move(transform(), glm::vec3(0.0f), kReturnTime).SetEase(engine::Ease::Linear);

    // The camera makes one full roll about its view axis on the way.
    engine::Ref<engine::GameObject> camera;
    // The camera is held in a Ref and asked for again after the wait, as it may be gone by then.
    if (engine::Camera* main = engine::Camera::main()) {
        camera = main->gameObject();
        cameraRotation = main->transform()->eulerAngles();
        engine::Tween::Rotate(main->transform(), glm::vec3(cameraRotation.x, 0.0f, 360.0f), kReturnTime,
                              engine::RotateMode::Beyond360)
            .SetEase(engine::Ease::Linear);
    }
    co_await engine::Seconds{kReturnTime};

    glide.Kill(true);  // home now, whether or not the tween has had its last frame
    // Puts back the exact angles from before the roll, so neither the 360 degrees nor the y of 0
    // in the tween's target remains.
    if (engine::GameObject* c = camera.Get()) c->transform()->SetEulerAngles(cameraRotation);
    IdleState();
    canMove_ = true;
    // The start runners wait at their places again, hidden until the next countdown shows them.
    GameInfo* info = gameInfo.Get();
    if (engine::GameObject* npcs = info ? info->npcs.Get() : nullptr)
        for (const auto& child : npcs->children())
            if (StartPlace* waiter = child->GetComponent<StartPlace>()) waiter->ReturnToStartPlace();
    // The food rides along as a chain again, and lines up again at the next countdown.
    for (const auto& ref : foodFollowTar) {
        engine::GameObject* holder = ref.Get();
        if (!holder) continue;
        if (FollowAnima* chain = holder->GetComponent<FollowAnima>()) {
            chain->follow = true;
            chain->SetCanCheck(true);
        }
        // Takes the holder off the anchor that SetFoodFollow gave it.
        holder->SetParent(nullptr, true);
    }
    // Physics sweeps every move by code over its whole path, and the glide's last stretch (a long one after
    // a fast run) is only swept by the next physics step: contacts stay off until that step has run, or
    // the walls near the start would be knocked over, and their labels hidden, on the way home.
    for (const uint64_t seen = fixedSteps_; fixedSteps_ == seen;) co_await engine::NextFrame{};
    canCheck_ = true;
}
