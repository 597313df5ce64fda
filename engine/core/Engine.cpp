#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
// Fixed steps are counted from a sum of float frame deltas; allow for its rounding.
constexpr double kFixedEpsilon = 1e-7;

struct StandardSystem {
    int rank;
    Engine::SystemMaker make;
};
std::vector<StandardSystem>& StandardSystems() {
    static std::vector<StandardSystem> systems;
    return systems;
}
}  // namespace

bool Engine::AddStandardSystem(int rank, SystemMaker make) {
    auto& systems = StandardSystems();
    for (const StandardSystem& s : systems)
        if (s.make == make) return true;
    // Stable by rank: equal ranks keep the order they registered in.
    const auto at = std::upper_bound(systems.begin(), systems.end(), rank,
                                     [](int r, const StandardSystem& s) { return r < s.rank; });
    systems.insert(at, {rank, make});
    return true;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), frameArena_(FrameArena::ForThisThread()) {
    ENGINE_ASSERT(gCurrent == nullptr, "only one Engine may exist at a time");
    gCurrent = this;
    scene_ = std::make_unique<ObjectContainer>(true, "Scene");
    persistent_ = std::make_unique<ObjectContainer>(true, "DontDestroyOnLoad");
    scenes_ = std::make_unique<SceneManager>();
    resources_ = std::make_unique<Resources>(config_.assetsRoot);
    for (const StandardSystem& s : StandardSystems()) {
        std::unique_ptr<EngineSystem> system = s.make();
        AddSystem(system.get());
        ownedSystems_.push_back(std::move(system));
    }
    for (auto& list : hookLists_) ReserveBudget(list, config_.budget.core.hookList);
    ReserveBudget(pendingStarts_, config_.budget.core.starts);
    ReserveBudget(destroyObjects_, config_.budget.core.destroys);
    ReserveBudget(destroyComponents_, config_.budget.core.destroys);
    frameArena_.Prepare(config_.budget.core.frameArena.count);
}


void Engine::DestroyAllObjects() {
    // OnDestroy may make new objects; they go the same way (bounded, in case it never stops).
    for (int round = 0; round < 16 && !(scene_->roots().empty() && persistent_->roots().empty()); ++round) {
        for (ObjectContainer* c : {scene_.get(), persistent_.get()})
            for (const auto& root : c->roots()) Destroy(root.get());
        FlushDestroyed();
    }
}

Engine::~Engine() {
    // Everything live goes the normal way (OnDisable, OnDestroy), then templates and caches.
    DestroyAllObjects();
    scene_.reset();
    persistent_.reset();
    resources_.reset();
    // The engine's own systems go last, once nothing that talks to them is left, newest first.
    while (!ownedSystems_.empty()) {
        RemoveSystem(ownedSystems_.back().get());
        ownedSystems_.pop_back();
    }
    gCurrent = nullptr;
}

Engine& Engine::Get() {
    ENGINE_ASSERT(gCurrent != nullptr, "no Engine exists");
    return *gCurrent;
}

Engine* Engine::TryGet() { return gCurrent; }

void Engine::ReplaceActiveScene(std::unique_ptr<ObjectContainer> scene) {
    for (EngineSystem* s : systems_) s->BeforeSceneLoad();
    // OnDestroy may make new roots in the closing scene; they go the same way, hooks and all.
    for (int round = 0; round < 16 && !scene_->roots().empty(); ++round) {
        for (const auto& root : scene_->roots()) Destroy(root.get());
        FlushDestroyed();
    }
    if (!scene_->roots().empty()) Log::Error("Objects kept being made while the scene closed; the rest are dropped");
    scene_ = std::move(scene);
    scene_->MakeLiveAndActivate();
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::LogHookException(Component* c, const char* hook, const char* what) {
    std::string msg = std::string("Exception in ") + (c ? c->typeName() : std::string("?")) + "." + hook;
    if (c && c->gameObject()) msg += " on \"" + c->gameObject()->name() + "\"";
    msg += ": ";
    msg += what;
    Log::Error(msg, c);
}

void Engine::WakeComponent(Component* c) {
    auto& st = c->engineState();
    if (st.awoken) return;
    st.awoken = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void Engine::EnableComponent(Component* c) {
    auto& st = c->engineState();
    const GameObject* o = c->gameObject();
    if (st.enabledCalled || st.destroyPending || !c->enabled() || !o || !o->activeInHierarchy()) return;
    st.enabledCalled = true;
    ListForUpdate(c);
    if (!st.started) QueueStart(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c) {
    auto& st = c->engineState();
    if (!st.enabledCalled) return;
    st.enabledCalled = false;
    UnlistForUpdate(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::ListForUpdate(Component* c) {
    auto& st = c->engineState();
    if (st.listed) return;
    st.listed = true;
    const uint8_t hooks = c->type().hooks;
    for (int list = 0; list < kHookLists; ++list) {
        if (!(hooks & (1u << list))) continue;
        st.hookSlots[list] = static_cast<int>(hookLists_[list].size());
        hookLists_[list].push_back(c);
        CheckBudget(hookLists_[list], config_.budget.core.hookList);
    }
}

void Engine::UnlistForUpdate(Component* c) {
    auto& st = c->engineState();
    if (!st.listed) return;
    st.listed = false;
    for (int list = 0; list < kHookLists; ++list) {
        int& slot = st.hookSlots[list];
        if (slot < 0) continue;
        hookLists_[list][static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++hookHoles_;
    }
}

template <class Call>
void Engine::RunHookList(int list, const char* hook, Call&& call) {
    // Components listed during the walk wait for the next one; unlisted ones leave a hole.
    const std::vector<Component*>& components = hookLists_[list];
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->engineState().started) Guard(c, hook, [&call, c] { call(c); });
    }
}

void Engine::CompactHookLists() {
    if (hookHoles_ == 0) return;
    for (int list = 0; list < kHookLists; ++list) {
        std::vector<Component*>& components = hookLists_[list];
        size_t keep = 0;
        for (Component* c : components) {
            if (!c) continue;
            c->engineState().hookSlots[list] = static_cast<int>(keep);
            components[keep++] = c;
        }
        components.resize(keep);
    }
    hookHoles_ = 0;
}

void Engine::QueueStart(Component* c) {
    auto& st = c->engineState();
    if (st.started || st.startPending) return;
    st.startPending = true;
    pendingStarts_.emplace_back(c);
    CheckBudget(pendingStarts_, config_.budget.core.starts);
}

void Engine::RunPendingStarts() {
    // Starts may enable more components; run until none is waiting. The batch is taken out of the queue
    // first, as a Start may queue more.
    while (!pendingStarts_.empty()) {
        const FrameList<Ref<Component>> batch(pendingStarts_.begin(), pendingStarts_.end());
        pendingStarts_.clear();
        for (const auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            auto& st = c->engineState();
            st.startPending = false;
            if (st.started || !c->isActiveAndEnabled() || st.destroyPending) continue;
            st.started = true;
            Guard(c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::QueueDestroy(GameObject* o) {
    destroyObjects_.emplace_back(o);
    CheckBudget(destroyObjects_, config_.budget.core.destroys);
}

void Engine::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
    CheckBudget(destroyComponents_, config_.budget.core.destroys);
}

void Engine::RunOnDestroy(Component* c) {
    auto& st = c->engineState();
    if ((st.awoken || st.destroyWanted) && !st.destroyCalled) {
        st.destroyCalled = true;
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

void Engine::CallOnDestroy(GameObject* o) {
    // Index loops: an OnDestroy may add children or components to the objects being walked.
    for (size_t i = 0; i < o->children().size(); ++i) CallOnDestroy(o->children()[i].get());
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* comp = o->components()[i].get();
        ComponentDestroyed(comp);
        RunOnDestroy(comp);
    }
}

void Engine::ComponentDeactivated(Component* c) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ComponentDeactivated(c);
}

void Engine::ComponentDestroyed(Component* c) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ComponentDestroyed(c);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; loop until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Each queue is taken out whole before it is worked through: an OnDestroy may queue more.
        const FrameList<Ref<Component>> comps(destroyComponents_.begin(), destroyComponents_.end());
        destroyComponents_.clear();
        for (const auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* o = c->gameObject();
            ComponentDestroyed(c);
            DisableComponent(c);
            RunOnDestroy(c);
            o->RemoveComponent(c);
        }

        const FrameList<Ref<GameObject>> objects(destroyObjects_.begin(), destroyObjects_.end());
        destroyObjects_.clear();
        for (const auto& ref : objects) {
            GameObject* o = ref.Get();
            if (!o) continue;  // went with a destroyed ancestor
            o->RefreshActivation();  // destroy-pending reads as inactive: OnDisable runs, routines stop
            CallOnDestroy(o);
        }
        for (const auto& ref : objects) {
            GameObject* o = ref.Get();
            if (!o) continue;
            std::unique_ptr<GameObject> owned = o->DetachFromOwner();
            owned.reset();
        }
    }
    CompactHookLists();
}

void Engine::StopOnBrokenFile(const std::string& error) {
    Log::Error(error);
    if (brokenFile_.empty()) brokenFile_ = error;
    quitRequested = true;
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A press begun before the pause must not end as a tap after it.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Paused();
}

void Engine::Frame(float dt) {
    if (paused_) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Paused();
        return;
    }
    time_ += dt;
    deltaTime_ = dt;
    // 1-based frame numbers: routine waits begun before the first frame end in it.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(time_, frameCount_ + 1);

    // 1. A scene load asked for in the previous frame. Input that came meanwhile was meant for the screen
    //    the player saw, not for the new scene: a second tap on "next" must not press what appears under it.
    if (scenes_->hasPendingLoad()) {
        scenes_->ApplyPendingLoad();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PendingLoadApplied();
    }

    // 2. Input for this frame.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SampleInput();

    // 3. Fixed steps.
    const float fixed = config_.fixedDeltaTime;
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ + kFixedEpsilon >= fixed) {
        fixedAccumulator_ -= fixed;
        inFixedStep_ = true;
        deltaTime_ = fixed;
        RunPendingStarts();
        RunHookList(kFixedList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixed);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    deltaTime_ = dt;

    // 4. Starts, then Update.
    RunPendingStarts();
    RunHookList(kUpdateList, "Update", [](Component* c) { c->Update(); });

    // 5. Routines and delayed calls, 6. tweens (the standard systems, in rank order).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate(dt);

    // 7. LateUpdate, then systems that follow (position constraints).
    RunHookList(kLateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();

    // 8. End of frame: destroyed objects go, then layout.
    FlushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();

    // 9. The frame's working lists are gone: their memory is ready for the next frame.
    EndFrameArena();
    ++frameCount_;
}

void Engine::EndFrameArena() {
    if (frameArena_.held() > 0 && !heldPastFrameReported_) {
        heldPastFrameReported_ = true;
        Log::Error("Engine: " + std::to_string(frameArena_.held()) +
                   " frame list(s) outlived the frame; their memory is kept until they go");
    }
    const size_t peak = frameArena_.EndFrame();
    if (peak > config_.budget.core.frameArena.count) ReportOverBudget(config_.budget.core.frameArena, peak);
}

}  // namespace engine
