/*
 * Turns distance changes into pay and the race clock into the end of the run. creatMoneyList holds
 * the marks already paid and is refilled with 0 whenever it is cleared, because a payout is
 * measured from its last entry. flying_ holds the pop-ups that are out of the pool, so a closing
 * panel can hand them back. Money is stored before its pop-up starts to move, so the animation
 * delays the refresh of the counter and not the pay. Awake must have taken GameInfo before
 * StartTimer runs, or the clock starts from 0.
 */
#include "game/race/RunInfo.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/ScreenAwake.h"
#include "engine/math/NumberText.h"
#include "engine/math/Random.h"
#include "engine/scene3d/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/race/CreatMoney.h"
#include "game/state/CoinLanding.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(RunInfo)

void RunInfo::Describe(engine::Fields& f) {
    f.Field("distance", &RunInfo::distance);
    f.Field("timer", &RunInfo::timer);
}

void RunInfo::Awake() {
    gameEvent = GameEvent::Instance();
    gameInfo = GameInfo::Instance();
    player = PlayerControl::Instance();
    if (GameEvent* events = gameEvent.Get()) {
        events->OnDistanceChange.AddListener(this, &RunInfo::RefreshDistance);
        events->OnClickReturn.AddListener(this, &RunInfo::OnClickReturn);
    } else {
        engine::Log::Error("RunInfo: the scene has no GameEvent; the run display cannot follow the run", this);
    }
    if (!gameInfo) engine::Log::Error("RunInfo: the scene has no GameInfo", this);
    creatMoneyList.clear();
    creatMoneyList.push_back(0);
}

void RunInfo::OnDisable() {
    for (const auto& popup : flying_)
        if (engine::GameObject* p = popup.Get()) Park(p);
    flying_.clear();
}

// Hanging the pop-up under creatMoneyPool is what makes it reusable, since CreatMoney takes child
// 0 from there. With no pool it is just switched off where it hangs.
void RunInfo::Park(engine::GameObject* popup) {
    if (popup->destroyPending()) return;  // the scene is closing: nothing to tidy
    engine::GameObject* idle = gameInfo ? gameInfo->creatMoneyPool.Get() : nullptr;
    if (idle && !idle->destroyPending()) popup->SetParent(idle, true);
    popup->SetActive(false);
}

void RunInfo::StartTimer() { StartRoutine(RunTimer()); }

// 2 becomes "00:02" and 10 becomes "00:10"; 2.5 is longer than one character, so it passes
// unpadded as "00:2.5".
std::string RunInfo::TimerText(float seconds) {
    std::string text = engine::ShortestText(seconds);  // shortest round trip
    if (text.size() == 1) text.insert(text.begin(), '0');
    return "00:" + text;
}

// The limits are tested before the cast because converting an out-of-range value to int is
// undefined, and in double because float cannot hold INT_MAX exactly. NaN would fail both
// comparisons and reach the cast, so it is taken out first. 12.9 gives 12 and -0.5 gives -1.
int RunInfo::FloorDistance(float distance) {
    if (std::isnan(distance)) return 0;
    const double floored = std::floor(static_cast<double>(distance));
    if (floored >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (floored <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(floored);
}

engine::Routine RunInfo::RunTimer() {
    GameInfo* info = gameInfo.Get();
    const float runTime = info ? info->runTime : 0.0f;
    // The first label shows the value as it is, without the padding of the later ones.
    if (engine::Text* label = timer.Get()) label->SetText("00:" + engine::ShortestText(runTime));
    float i = runTime;
    // With a runTime of 3 the passes write 3, 2, 1 and 0 after 1, 2, 3 and 4 s, and the last is
    // followed at once by the empty text. Including 0 in the test adds the extra second, so a
    // runTime of 0 still takes one second.
    while (i >= 0.0f) {
        co_await engine::Seconds{1.0f};
        if (engine::Text* label = timer.Get()) label->SetText(TimerText(i));
        i -= 1.0f;
    }
    if (engine::Text* label = timer.Get()) label->SetText("");
    // Whatever the end of the run stores, it is kept whole or not at all.
    GameData::Transaction end;
    // Releases the hold on the screen that StartCheck takes when the countdown begins.
    engine::ScreenAwake::Keep(false);
    if (GameEvent* events = gameEvent.Get()) events->OnRunComplete.Invoke();
    end.Commit();
}

void RunInfo::RefreshDistance() {
    GameInfo* info = gameInfo.Get();
    if (!info) return;
    if (engine::Text* label = distance.Get()) label->SetText(info->DistanceString());
    const int step = info->creatMoneyDistance;
    if (step <= 0) return;  // no steps, no pay
    const int x = FloorDistance(info->RunDistance());
    if (x % step != 0) return;
    // Several refreshes can floor to the same value, so a mark already in the list is not paid
    // again. The initial 0 keeps the start line itself from paying.
    if (std::find(creatMoneyList.begin(), creatMoneyList.end(), x) != creatMoneyList.end()) return;
    const int last = creatMoneyList.back();
    creatMoneyList.push_back(x);
    // Every step passed since the last payout counts, including those never hit exactly.
    const long long steps = (static_cast<long long>(x) - last) / step;
    // With a step of 50, a last entry of 50 and x at 150, steps is 2 and the pay is twice
    // creatMoneyNum. The 64-bit product lets the clamp see the full value before the cast narrows
    // it.
    const long long amount = steps * info->creatMoneyNum;
    StartRoutine(CreatMoney(static_cast<int>(std::clamp<long long>(amount, INT_MIN, INT_MAX))));
}

// The list is back to {0} before the refresh, so distance 0 counts as paid and the call just
// rewrites the label.
void RunInfo::OnClickReturn() {
    if (GameInfo* info = gameInfo.Get()) info->SetRunDistance(0.0f);
    creatMoneyList.clear();
    creatMoneyList.push_back(0);
    RefreshDistance();
}

// The money is booked before the first wait, so a flight cut short does not cost the player the
// pay. OnMoneyChange normally follows 0.8 s later (0.2 + 0.1 + 0.5); without a canvas or a pop-up
// it is raised at once, as nothing will land.
engine::Routine RunInfo::CreatMoney(int num) {
    GameInfo* info = gameInfo.Get();
    if (!info) co_return;
    {
        GameData::Transaction payout;
        GameData::AddPlayerMoney(num);
        payout.Commit();
    }
    info->AddCurGetMoney(num);

    engine::GameObject* canvas = info->canvas.Get();
    engine::GameObject* pool = info->creatMoneyPool.Get();
    if (!canvas) {
        engine::Log::Error("RunInfo: no canvas (GameInfo.canvas) for the money pop-up", this);
        if (GameEvent* events = gameEvent.Get()) events->OnMoneyChange.Invoke();
        co_return;
    }
    // Reuse an idle pop-up; make one only when the pool is empty.
    engine::GameObject* popup = nullptr;
    if (pool && pool->childCount() > 0) {
        popup = pool->GetChild(0);
        popup->SetParent(canvas, true);
        popup->SetActive(true);
    } else if (info->creatMoney) {
        popup = engine::Instantiate(info->creatMoney, canvas->transform());
    }
    ::CreatMoney* money = popup ? popup->GetComponent<::CreatMoney>() : nullptr;
    if (!money) {
        engine::Log::Error("RunInfo: no money pop-up (GameInfo.creatMoney with a CreatMoney) to show the payout", this);
        if (GameEvent* events = gameEvent.Get()) events->OnMoneyChange.Invoke();
        co_return;
    }
    // popup and t are raw pointers used across three waits, and the object may be destroyed
    // meanwhile. held is therefore tested after each wait, before either pointer is used again.
    engine::Ref<engine::GameObject> held(popup);
    flying_.push_back(held);
    engine::Transform* t = popup->transform();
    t->SetLocalScale(glm::vec3(0.0f));
    glm::vec3 at = t->position();
    if (PlayerControl* character = player.Get()) {
        // Two statements fix the order of the draws, x first and then y; as arguments of one call
        // their order would be unspecified.
        const float r1 = engine::Random::Range(-kScatter, kScatter);
        const float r2 = engine::Random::Range(-kScatter, kScatter);
        if (engine::Camera* camera = engine::Camera::main()) {
            const glm::vec3 screen = camera->WorldToScreenPoint(character->transform()->position() + glm::vec3(r1, r2, 0));
            at = glm::vec3(screen.x, screen.y, at.z);
        }
    }
    t->SetPosition(at);
    if (engine::Text* label = money->Num.Get()) label->SetText(std::to_string(num));

    engine::Tween::Scale(t, glm::vec3(kGrowScale), kGrowTime).SetEase(engine::Ease::Linear);
    co_await engine::Seconds{kGrowTime};
    if (!held) co_return;
    engine::Tween::Scale(t, glm::vec3(1.0f), kSettleTime).SetEase(engine::Ease::Linear);
    co_await engine::Seconds{kSettleTime};
    if (!held) co_return;
    if (GameInfo* now = gameInfo.Get())
        if (engine::GameObject* target = now->CurMoneyPos())
            engine::Tween::Move(t, CoinLandingPoint(*target->transform()), kFlyTime).SetEase(engine::Ease::Linear);
    co_await engine::Seconds{kFlyTime};
    if (!held) co_return;

    // Taken off the list before it goes idle, because a later payout may reuse this pop-up and a
    // stale entry would still name it.
    std::erase(flying_, held);
    Park(popup);
    SoundCues::Raise(SoundCue::CoinsLanded);
    if (GameEvent* events = gameEvent.Get()) events->OnMoneyChange.Invoke();
}
