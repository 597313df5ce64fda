#pragma once
// MemoryBudget: the room the engine's own lists are made with, gathered in one record that the engine's
// configuration carries (EngineConfig::budget). A list that grows past its budget still works (it asks
// for more memory, once, in the middle of play), and the first time one does the log gets one warning
// naming the budget, so a scene that outgrows a figure shows up instead of costing frames unseen.
#include <cstddef>

namespace engine {

// A budget's name outlives it (a string literal): the warning's record of names keeps a view of it.
struct Budget {
    const char* name;
    size_t count;
};

// Each figure below is the most room the list reached in the game benchmarks (the power of two at or above
// its peak, never under 8), the program in bench/ that reached it named: scale (app_game_scale.cpp), track
// (the track-building program), busiest (app_busiest_*.cpp), demo (app_demo_fps.cpp), whole (app_whole_*.cpp).

// The frame's own lists (engine/core/Engine.h), and the frame arena (engine/base/FrameArena.h), whose
// figure is in bytes: the most its working lists held at once in a frame.
struct CoreBudget {
    Budget hookList{"core.hookList", 1024};         // scale; each of FixedUpdate, Update, LateUpdate
    Budget starts{"core.starts", 8192};             // track; waiting for Start
    Budget destroys{"core.destroys", 2048};         // scale; objects, and components, waiting to go
    Budget frameArena{"core.frameArena", 1 << 19};  // every game benchmark, in the frame that loads the first scene
};

// The routine scheduler's lists (engine/routine/RoutineScheduler.h).
struct RoutineBudget {
    Budget waits{"routine.waits", 256};     // busiest; waiting, and resuming in a frame
    Budget delayed{"routine.delayed", 8};   // busiest; waiting, and due in a frame
};

// The physics world's lists (its parts in engine/physics/detail/: Placement, TransformSync, TriggerPairs).
struct PhysicsBudget {
    Budget colliders{"physics.colliders", 4096};            // scale
    Budget bodies{"physics.bodies", 4096};                  // scale
    Budget movedColliders{"physics.movedColliders", 2048};  // track
    Budget movedBodies{"physics.movedBodies", 8};           // no benchmark moves more than one a step
    Budget watched{"physics.watched", 4096};                // scale
    Budget freeWatched{"physics.freeWatched", 4096};        // a free slot was watched once: as many as watched
    Budget queuedWatched{"physics.queuedWatched", 2048};    // track
    Budget syncing{"physics.syncing", 2048};                // track
    Budget triggerPairs{"physics.triggerPairs", 32};        // track
    Budget foundPairs{"physics.foundPairs", 32};            // track
    Budget passedThrough{"physics.passedThrough", 32};      // track
    Budget pairEvents{"physics.pairEvents", 32};            // track; each of the exits, enters, ended
    Budget stays{"physics.stays", 32};                      // track
    Budget candidates{"physics.candidates", 256};           // track
    // Its solver's work lists, its sweeps and the triggers waiting for their tree (SteadySolver.h,
    // SteadyDynamicsWorld.h, TriggerSet.h beside it).
    Budget solverBodies{"physics.solverBodies", 128};        // track; the contact solver's bodies in a step
    Budget solverContacts{"physics.solverContacts", 512};    // track; its contact rows, and their order
    Budget solverFrictions{"physics.solverFrictions", 512};  // track; its friction rows, and their order
    Budget swept{"physics.swept", 64};                        // whole; fast bodies swept in a step
    Budget waitingTriggers{"physics.waitingTriggers", 2048};  // track; triggers made, not yet in their tree
};

// The scene renderer's lists (engine/render/scene/): what it hands the device each frame, and the grid
// its renderers are binned on.
struct RenderBudget {
    Budget quads{"render.quads", 64};            // demo; one particle system's billboards
    Budget strip{"render.strip", 32};            // busiest; one trail's points
    Budget labelRuns{"render.labelRuns", 8};     // demo; one label's text and icon runs
    Budget gridMoved{"render.gridMoved", 2048};  // busiest; renderers moved in a frame
    Budget gridFree{"render.gridFree", 2048};    // busiest; slots of renderers gone
    Budget gridCells{"render.gridCells", 8192};  // scale; cells ever holding a renderer
    Budget gridLive{"render.gridLive", 8192};    // scale; cells holding one now
};

// The tween pool (engine/tween/TweenManager.h): records made ahead.
struct TweenBudget {
    Budget records{"tween.records", 512};  // scale; tweens alive at once
};

// The render device's lists (engine/render/RenderDevice.h): what a frame records for its backend.
struct DeviceBudget {
    Budget effectVertices{"device.effectVertices", 8192};  // busiest; particles', trails' and world text's corners
    Budget vertices3D{"device.vertices3D", 8192};          // busiest; those with the shadows', handed on
    Budget vertices2D{"device.vertices2D", 2048};          // whole; sprites' and text's corners
    Budget batches2D{"device.batches2D", 8};               // demo; a clip, font or canvas change each
    Budget batches3D{"device.batches3D", 8};               // busiest; each of the shadows' and the effects'
    Budget glyphs{"device.glyphs", 512};                   // one text's characters: the longest a screen shows
                                                           // (--gallery); the benchmarks' reach 36
    Budget quadIndices{"device.quadIndices", 2048};        // busiest; quads the GL backend's index list serves
};

// The input's lists (engine/input/InputState.h).
struct InputBudget {
    // No benchmark gives input (the busiest reaches 2 events a frame): a mouse reporting 1000 times a second
    // moves about 17 times a frame, and a phone's touches come a frame apart.
    Budget events{"input.events", 64};    // pushed between frames, and held back to the next
    Budget touches{"input.touches", 16};  // fingers down at once: both hands
};

struct MemoryBudget {
    CoreBudget core;
    PhysicsBudget physics;
    RoutineBudget routines;
    RenderBudget render;
    TweenBudget tweens;
    DeviceBudget device;
    InputBudget input;
};

// The one warning for a budget outgrown; later calls for the same budget say nothing.
void ReportOverBudget(const Budget& budget, size_t grownTo);

// Makes `list` with its budget's room.
template <class L>
void ReserveBudget(L& list, const Budget& budget) {
    list.reserve(budget.count);
}

// Call where `list` may have grown: a list past its budget is reported (once). Bullet's arrays count in int.
template <class L>
void CheckBudget(const L& list, const Budget& budget) {
    const auto capacity = static_cast<size_t>(list.capacity());
    if (capacity > budget.count) ReportOverBudget(budget, capacity);
}

}  // namespace engine
