/*
 * Takes the character from standing in the zone to running down the track. OnTriggerStay runs down
 * the hold time and sets endMove, FixedUpdate walks the character to tarPos and then starts two
 * routines side by side, one for the countdown and one for the start runners. isStart stays set
 * from the trigger until OnClickReturn, so one visit starts one race. Start must have run first,
 * since the walk and both flights of the display rely on the positions it notes.
 */
#include "game/race/StartCheck.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/ScreenAwake.h"
#include "engine/math/MathUtil.h"
#include "engine/scene3d/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/WorldText.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerBody.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/GameEvent.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(StartCheck)

namespace {

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

void StartCheck::Describe(engine::Fields& f) {
    f.Field("startTimer", &StartCheck::startTimer).Range(0, 60);  // 0: straight to the run
    f.Field("timer", &StartCheck::timer);
    f.Field("timerSliderValue", &StartCheck::timerSliderValue);
}

void StartCheck::Start() {
    player = PlayerControl::Instance();
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    if (GameEvent* events = gameEvent.Get())
        events->OnClickReturn.AddListener(this, &StartCheck::OnClickReturn);
    else
        engine::Log::Error("StartCheck: the scene has no GameEvent; the race cannot start", this);
    if (!player) engine::Log::Error("StartCheck: the scene has no PlayerControl; the race cannot start", this);
    if (!gameInfo) engine::Log::Error("StartCheck: the scene has no GameInfo", this);

    // The world position is noted once and both flights aim from it, so a flight cut off halfway
    // does not shift the display's home.
    if (gameObject()->childCount() > 0) {
        timerObj = gameObject()->GetChild(0);
        timerObjStartPos = timerObj->transform()->position();
    } else {
        engine::Log::Error("StartCheck: the zone has no child to carry the countdown display", this);
    }
    const glm::vec3 zone = transform()->position();
    // Taking the character's own height keeps the walk level, whatever the height of the zone's
    // pivot.
    const float y = player ? player->transform()->position().y : zone.y;
    tarPos = glm::vec3(zone.x, y, zone.z);
}

void StartCheck::OnTriggerStay(engine::Collider* other) {
    if (!IsPlayerBody(other)) return;
    PlayerControl* p = player.Get();
    if (!p || !p->CanCheck()) return;
    // Movement restores the full 0.3 s, so short pauses do not add up: standing for 0.2 s, moving
    // and standing for 0.2 s again does not trigger.
    if (p->IsMove()) {
        checkTimer = kStandStill;
        return;
    }
    checkTimer -= engine::Time::deltaTime();
    // checkTimer keeps falling below zero while the character stands here, so isStart is what
    // stops a second trigger.
    if (checkTimer <= 0.0f && !isStart) {
        isStart = true;
        p->SetCanMove(false);  // the drag no longer moves the character
        endMove = true;
    }
}

void StartCheck::FixedUpdate() {
    if (!endMove) return;
    PlayerControl* p = player.Get();
    if (!p) return;
    engine::Transform* t = p->transform();
    // At 0.02 units a step, a character 0.5 units from the spot arrives after about 25 physics
    // steps.
    const glm::vec3 at = engine::MoveTowards(t->position(), tarPos, kWalkStep);
    t->SetPosition(at);
    // A tenth of the turn still left is made each step, so the turn is quick at first and slows as
    // it closes in.
    t->SetRotation(engine::QuatBlend(t->rotation(), engine::LookRotation(tarPos - at, kWorldUp), kTurnShare));
    if (engine::ApproxEqual(at, tarPos)) {
        endMove = false;
        engine::Tween::Rotate(t, glm::vec3(0.0f), kFaceTrackTime).SetEase(engine::Ease::Linear);
        engine::ScreenAwake::Keep(true);  // the player watches the countdown and the run without touching
        countdown_ = StartRoutine(StartTimer());
        StartRoutine(ShowNpc());
    }
    // Written after the arrival test, so the step that reaches tarPos also switches the walk off;
    // later steps return at the top and do not touch it.
    if (engine::Animator* animator = p->Anima()) animator->SetBool("Walk", endMove);
}

void StartCheck::SetLabel(std::string_view text) {
    if (engine::WorldText* label = timer.Get()) label->SetText(text);
}

engine::Routine StartCheck::StartTimer() {
    GameInfo* info = gameInfo.Get();
    if (info)
        if (engine::GameObject* hint = info->clickAnima.Get()) hint->SetActive(true);
    if (engine::WorldText* label = timer.Get()) label->gameObject()->SetActive(true);
    if (PlayerControl* p = player.Get()) {
        p->RefreshClickAddNum();
        p->SetCanClick(true);  // taps add power from now on
    }
    // The fill runs linearly for as many seconds as the loop below counts, so both finish
    // together. The max keeps a negative startTimer from giving a negative duration.
    if (engine::Image* fill = timerSliderValue.Get())
        engine::UiTween::FillAmount(fill, 1.0f, static_cast<float>(std::max(0, startTimer)))
            .SetEase(engine::Ease::Linear);

    for (int i = startTimer; i > 0; --i) {
        static constexpr std::string_view kRed = "<color=red>";
        char label[kRed.size() + 12];
        // The 12 extra characters hold any 32-bit int, whose longest form has 11. to_chars adds no
        // terminator, so the view's length comes from the end pointer; 3 gives "<color=red>3".
        kRed.copy(label, kRed.size());
        const char* end = std::to_chars(label + kRed.size(), label + sizeof label, i).ptr;
        SetLabel(std::string_view(label, static_cast<size_t>(end - label)));
        SoundCues::Raise(SoundCue::CountdownTick);
        co_await engine::Seconds{1.0f};
    }

    // Zero: these six steps run in this order within one frame.
    SetLabel("<color=green>RUN");
    SoundCues::Raise(SoundCue::CountdownGo);
    // Read again because seconds have passed in the waits and the object may be gone.
    info = gameInfo.Get();
    if (info) {
        if (engine::GameObject* hint = info->clickAnima.Get()) hint->SetActive(false);
        // Cleared before the run starts, because RunInfo adds each payout to this sum.
        info->SetCurGetMoney(0);
    }
    if (PlayerControl* p = player.Get()) {
        p->SetCanClick(false);
        p->StartRun();
    }
    if (GameEvent* events = GameEvent::Instance()) events->OnStartRun.Invoke();

    co_await engine::Seconds{1.0f};
    if (engine::GameObject* display = timerObj.Get())
        displayTweener_ = engine::Tween::Move(display->transform(),
                                              timerObjStartPos + glm::vec3(0.0f, kDisplayRise, 0.0f), kDisplayRiseTime)
                              .SetEase(engine::Ease::Linear);
}

// Runner k appears 0.5 × (k + 1) s after the character's arrival, the first at 0.5 s and the
// second at 1 s. The reference and the child count are checked anew after each wait, so the loop
// ends if the group goes away.
engine::Routine StartCheck::ShowNpc() {
    co_await engine::Seconds{kRunnerInterval};
    GameInfo* info = gameInfo.Get();
    const engine::Ref<engine::GameObject> npcs = info ? info->npcs : engine::Ref<engine::GameObject>();
    for (int k = 0; npcs && k < npcs->childCount(); ++k) {
        npcs->GetChild(k)->SetActive(true);
        co_await engine::Seconds{kRunnerInterval};
    }
}

void StartCheck::OnClickReturn() {
    isStart = false;
    endMove = false;
    checkTimer = kStandStill;
    // Stopped before the tween is killed, so the routine cannot send the display up afterwards.
    // The old flight must end before the one home starts, or two tweens would move the same
    // transform.
    StopRoutine(countdown_);
    displayTweener_.Kill(false);
    if (engine::Image* fill = timerSliderValue.Get())
        engine::UiTween::FillAmount(fill, 0.0f, kResetTime).SetEase(engine::Ease::Linear);
    if (engine::GameObject* display = timerObj.Get())
        displayTweener_ =
            engine::Tween::Move(display->transform(), timerObjStartPos, kResetTime).SetEase(engine::Ease::Linear);
    if (engine::WorldText* label = timer.Get()) label->gameObject()->SetActive(false);
}
