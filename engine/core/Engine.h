#pragma once
// Engine: owns the running game's state and advances it one frame at a time.
//
// Frame(dt), in order:
//   1. a scene load asked for in the previous frame happens
//   2. input is sampled for this frame
//   3. fixed steps: pending Starts, every FixedUpdate, the systems' step (physics and triggers)
//   4. pending Starts, every Update
//   5. routines whose wait is over resume; due delayed calls run
//   6. tweens advance; completions fire
//   7. every LateUpdate; systems' late step (position constraints follow their sources)
//   8. destroyed objects go; systems' end of frame (UI layout)
// One Engine exists at a time; game code reaches it through static facades (Time, Input, Resources, ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FrameArena.h"
#include "engine/base/Ref.h"
#include "engine/core/Budget.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Component;
class GameObject;
class ObjectContainer;
class SceneManager;
class Resources;

struct EngineConfig {
    std::string assetsRoot = "assets";
    float fixedDeltaTime = 0.02f;
    MemoryBudget budget{};  // the room the engine's own lists are made with
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    void Frame(float dt);
    // Destroys every live object the normal way (OnDisable, OnDestroy). The destructor does it too; call it
    // first when systems that objects talk to (physics) must outlive the objects but not the engine.
    void DestroyAllObjects();

    // Containers of live objects: the active scene and the objects that survive scene loads.
    ObjectContainer& activeScene() { return *scene_; }
    ObjectContainer& persistent() { return *persistent_; }
    void ReplaceActiveScene(std::unique_ptr<ObjectContainer> scene);

    SceneManager& scenes() { return *scenes_; }
    Resources& assets() { return *resources_; }

    // Systems the engine owns: made here, driven by the frame, and torn down by the engine after every
    // object is gone, newest first. A system's constructor may take the engine (and register itself).
    template <class T, class... A>
    T& MakeSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& made = *system;
        AddSystem(&made);
        ownedSystems_.push_back(std::move(system));
        return made;
    }
    // The engine's own systems from the layers above the core (input, routines, tweens): each library registers
    // its maker once per process (at start-up), and every Engine makes them first, lowest rank first, so
    // they run before the program's systems in every hook. Rank is the frame step the system serves.
    using SystemMaker = std::unique_ptr<EngineSystem> (*)();
    static bool AddStandardSystem(int rank, SystemMaker make);
    // Systems owned elsewhere (tests, tools) register for their lifetime.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* FindSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Time.
    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return config_.fixedDeltaTime; }
    const MemoryBudget& budget() const { return config_.budget; }
    double timeNow() const { return time_; }
    uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate = -1;
    bool quitRequested = false;
    // A scene, template or data file that does not read stops the game: the error (it names the file and
    // the place in it) is logged, the first one is kept, and the engine asks to quit. The program then
    // ends with status 1 instead of playing on with a screen or a scene missing.
    void StopOnBrokenFile(const std::string& error);
    const std::string& brokenFile() const { return brokenFile_; }

    // Paused (the window lost its focus, the app went to the background): Frame does nothing, so no time
    // passes for the game; input that arrives meanwhile is dropped, and held fingers and keys are let go.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    // Runs a hook with the engine's exception guard: a throw is logged with object and component.
    template <class F>
    void Guard(Component* c, const char* hook, F&& f);
    static void LogHookException(Component* c, const char* hook, const char* what);

    // Frame steps, public so tests and tools can drive parts of a frame.
    void RunPendingStarts();
    void FlushDestroyed();

private:
    void EndFrameArena();
    friend class Component;
    friend class GameObject;

    // The one activation path. Awake runs once; a component that is enabled on an active object, and not
    // being destroyed, gets OnEnable (and a pending Start) unless it has it already; OnDisable undoes that.
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // OnDestroy, once, for a component that woke (or asked for it).
    void RunOnDestroy(Component* c);
    void CallOnDestroy(GameObject* o);  // the subtree, children first
    // A listed component is visited for the per-frame hooks its type overrides, and only for those: a
    // component without any costs nothing per frame.
    void ListForUpdate(Component* c);
    void UnlistForUpdate(Component* c);
    void QueueStart(Component* c);
    // Tells the systems a component stopped: its object left the active hierarchy, or it is destroyed.
    void ComponentDeactivated(Component* c);
    void ComponentDestroyed(Component* c);

    EngineConfig config_;
    std::unique_ptr<ObjectContainer> scene_;
    std::unique_ptr<ObjectContainer> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;

    // Per hook (FixedUpdate, Update, LateUpdate): the active and enabled components whose type overrides
    // it, in listing order; holes (nullptr) are compacted at the end of the frame.
    enum { kFixedList, kUpdateList, kLateList, kHookLists };
    template <class Call>
    void RunHookList(int list, const char* hook, Call&& call);
    void CompactHookLists();
    std::vector<Component*> hookLists_[kHookLists];
    size_t hookHoles_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    float deltaTime_ = 0;
    double time_ = 0;
    double fixedAccumulator_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool paused_ = false;
    bool heldPastFrameReported_ = false;
    FrameArena& frameArena_;  // the arena of the thread that runs the frames
    std::string brokenFile_;
};

template <class F>
void Engine::Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookException(c, hook, e.what());
    } catch (...) {
        LogHookException(c, hook, "unknown exception");
    }
}

}  // namespace engine
