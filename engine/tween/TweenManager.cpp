#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

// Exactly b at 1, so a finished tween sits on its end value.
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float p) { return p == 1.0f ? b : a + (b - a) * p; }
float Mix(float a, float b, float p) { return p == 1.0f ? b : a + (b - a) * p; }

// The shake path runs 0 -> offset 1 -> ... -> offset N -> 0 in equal segments.
glm::vec3 ShakeOffset(const TweenRecord& r, float p) {
    const int segments = static_cast<int>(r.shakeOffsets.size()) + 1;
    const float pos = (p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p)) * static_cast<float>(segments);
    int seg = static_cast<int>(pos);
    if (seg > segments - 1) seg = segments - 1;
    const float f = pos - static_cast<float>(seg);
    const glm::vec3 a = seg == 0 ? glm::vec3(0.0f) : r.shakeOffsets[seg - 1];
    const glm::vec3 b = seg + 1 == segments ? glm::vec3(0.0f) : r.shakeOffsets[seg];
    return a + (b - a) * f;
}

void LogCallbackException(const char* where, const char* what, const GameObject* target) {
    Log::Error(std::string("Exception in tween ") + where + ": " + what, target);
}

}  // namespace

namespace {
TweenManager* gCurrent = nullptr;

// Whatever links the tweens gives every Engine its pool.
std::unique_ptr<EngineSystem> MakeTweenManager() { return std::make_unique<TweenManager>(); }
[[maybe_unused]] const bool kTweensRegistered = Engine::AddStandardSystem(TweenManager::kRank, MakeTweenManager);
}  // namespace

TweenManager::TweenManager() {
    // Records made ahead, so a game's usual peak of tweens never asks the heap (the deque would take
    // a block for every few records past its peak); slot 0 is handed out first.
    if (const Engine* engine = Engine::TryGet()) budget_ = engine->budget().tweens;
    const auto ready = static_cast<uint32_t>(budget_.records.count);
    records_.resize(ready);
    free_.reserve(size_t{ready} * 2);
    for (uint32_t i = ready; i-- > 0;) free_.push_back(i);
    gCurrent = this;
}

TweenManager::~TweenManager() {
    if (gCurrent == this) gCurrent = nullptr;
}

TweenManager* TweenManager::Current() { return gCurrent; }

TweenManager& TweenManager::Of(Engine& engine) {
    TweenManager* tweens = engine.FindSystem<TweenManager>();
    ENGINE_ASSERT(tweens != nullptr, "the engine has no tween pool");
    return *tweens;
}

TweenRecord& TweenManager::Allocate(TweenHandle& handle) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // Releasing never allocates: the free list can always hold every slot.
        if (free_.capacity() < records_.size()) free_.reserve(records_.size() * 2);
        if (records_.size() > budget_.records.count) ReportOverBudget(budget_.records, records_.size());
    }
    used_ = std::max(used_, index + 1);
    TweenRecord& r = records_[index];
    const uint32_t generation = r.generation;
    List<glm::vec3> shake = std::move(r.shakeOffsets);
    shake.clear();
    r = TweenRecord{};
    r.generation = generation;
    r.shakeOffsets = std::move(shake);
    r.alive = true;
    r.id = ++lastId_;
    r.bornFrame = frame_;
    ++activeCount_;
    handle = TweenHandle(index, generation);
    return r;
}

TweenRecord* TweenManager::Find(TweenHandle handle) {
    if (handle.isNull() || handle.index_ >= records_.size()) return nullptr;
    TweenRecord& r = records_[handle.index_];
    return r.alive && r.generation == handle.generation_ ? &r : nullptr;
}

const TweenRecord* TweenManager::Find(TweenHandle handle) const {
    return const_cast<TweenManager*>(this)->Find(handle);
}

GameObject* TweenManager::LiveTarget(const TweenRecord& r) const {
    GameObject* target = r.target.Get();
    if (!target) return nullptr;
    if (!r.ownerComponent.isNull() && !r.ownerComponent) return nullptr;
    return target;
}

void TweenManager::Update(float dt) {
    // Tweens made while walking land in new slots past `n` or in freed ones marked as born this frame.
    const size_t n = used_;
    for (uint32_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[i];
        if (!r.alive || r.bornFrame == frame_) continue;
        GameObject* target = LiveTarget(r);
        if (!target) {
            Release(i);
            continue;
        }

        float step = dt;
        if (r.delay > 0.0f) {
            if (step < r.delay) {
                r.delay -= step;
                continue;
            }
            step -= r.delay;
            r.delay = 0.0f;
        }

        // Time beyond the end of a pass carries into the next, so loops do not drift.
        r.time += step;
        bool finished = false;
        if (r.time >= r.duration) {
            if (r.duration <= 0.0f) {
                finished = true;  // endless loops never get a zero duration (see Tween)
            } else {
                const double passes = std::floor(static_cast<double>(r.time) / r.duration);
                if (r.loops >= 0 && r.pass + passes >= r.loops) {
                    finished = true;
                } else {
                    if (r.loops < 0)
                        r.pass = (r.pass + static_cast<int>(std::fmod(passes, 2.0))) & 1;
                    else
                        r.pass += static_cast<int>(passes);
                    r.time = static_cast<float>(r.time - passes * r.duration);
                    if (!(r.time >= 0.0f) || r.time >= r.duration) r.time = 0.0f;
                }
            }
        }
        if (finished)
            Complete(i);
        else
            Apply(i, target, Progress(r));
    }
}

float TweenManager::Progress(const TweenRecord& r) const {
    float t = r.duration > 0.0f ? r.time / r.duration : 1.0f;
    if (r.loopType == LoopType::Yoyo && (r.pass & 1)) t = 1.0f - t;  // the way back replays the curve in reverse
    return EvaluateEase(r.ease, t);
}

float TweenManager::FinalProgress(const TweenRecord& r) const {
    if (r.loops < 0) return 1.0f;
    const bool endsBackwards = r.loopType == LoopType::Yoyo && ((r.loops - 1) & 1);
    return endsBackwards ? 0.0f : 1.0f;
}

void TweenManager::Apply(uint32_t index, GameObject* target, float p) {
    TweenRecord& r = records_[index];
    Transform* t = target->transform();
    switch (r.kind) {
        case TweenKind::Position: t->SetPosition(Mix(r.from, r.to, p)); break;
        case TweenKind::LocalPosition: t->SetLocalPosition(Mix(r.from, r.to, p)); break;
        case TweenKind::Rotation:
            t->SetRotation(p == 1.0f ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, p));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(p == 1.0f ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, p));
            break;
        case TweenKind::RotationEuler: t->SetEulerAngles(Mix(r.from, r.to, p)); break;
        case TweenKind::LocalRotationEuler: t->SetLocalEulerAngles(Mix(r.from, r.to, p)); break;
        case TweenKind::Scale: t->SetLocalScale(Mix(r.from, r.to, p)); break;
        case TweenKind::ShakeScale: t->SetLocalScale(r.from + ShakeOffset(r, p)); break;
        case TweenKind::AnchorX:
        case TweenKind::AnchorY: {
            if (!t->isRect()) break;  // checked when made; an object's transform kind never changes
            auto* rect = static_cast<RectTransform*>(t);
            glm::vec2 a = rect->anchoredPosition();
            (r.kind == TweenKind::AnchorX ? a.x : a.y) = Mix(r.from.x, r.to.x, p);
            rect->SetAnchoredPosition(a);
            break;
        }
        case TweenKind::Float: {
            // The setter is game code: it may kill this tween (the slot stays put until it returns) or
            // make new ones (the deque keeps `r` where it is).
            const bool wasBusy = r.busy;
            r.busy = true;
            try {
                r.setter(Mix(r.from.x, r.to.x, p));
            } catch (const std::exception& e) {
                LogCallbackException("setter", e.what(), target);
                if (r.alive) Release(index);
            } catch (...) {
                LogCallbackException("setter", "unknown exception", target);
                if (r.alive) Release(index);
            }
            r.busy = wasBusy;
            if (!wasBusy && r.releasePending) Recycle(index);
            break;
        }
    }
}

void TweenManager::Complete(uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.completing) return;
    GameObject* target = LiveTarget(r);
    if (!target) {
        Release(index);  // a tween on a destroyed object never completes
        return;
    }
    r.completing = true;
    Apply(index, target, FinalProgress(r));
    if (!r.alive) return;  // its setter killed it
    // Free the slot before the action runs, so the action may make a tween (even in this very slot).
    std::function<void()> action = std::move(r.onComplete);
    r.onComplete = nullptr;
    Release(index);
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        LogCallbackException("completion action", e.what(), target);
    } catch (...) {
        LogCallbackException("completion action", "unknown exception", target);
    }
}

void TweenManager::Release(uint32_t index) {
    TweenRecord& r = records_[index];
    if (!r.alive) return;
    r.alive = false;
    if (++r.generation == 0) r.generation = 1;  // 0 is the null handle
    --activeCount_;
    if (r.busy) {
        r.releasePending = true;
        return;
    }
    Recycle(index);
}

void TweenManager::Recycle(uint32_t index) {
    TweenRecord& r = records_[index];
    r.releasePending = false;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.target.Reset();
    r.ownerComponent.Reset();
    free_.push_back(index);
}

void TweenManager::Kill(TweenHandle handle, bool complete) {
    if (!Find(handle)) return;
    if (complete)
        Complete(handle.index_);
    else
        Release(handle.index_);
}

int TweenManager::KillAll(const GameObject* target, bool complete) {
    if (!target) {
        Log::Warning("Tween::KillAll: no target object given; nothing killed");
        return 0;
    }
    const uint64_t lastBefore = lastId_;
    int killed = 0;
    for (uint32_t i = 0; i < used_; ++i) {
        TweenRecord& r = records_[i];
        if (!r.alive || r.id > lastBefore || r.target.Get() != target) continue;
        ++killed;
        if (complete)
            Complete(i);
        else
            Release(i);
    }
    return killed;
}

void TweenManager::Clear() {
    for (uint32_t i = 0; i < used_; ++i) Release(i);
}

}  // namespace engine
