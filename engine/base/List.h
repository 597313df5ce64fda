#pragma once
// List<T>: the engine's one growable list, a std::vector whose memory comes from the block pool
// (BlockPool.h). A list that grows, or one copied with its object from a template, reuses blocks freed
// earlier instead of asking the heap, so the lists carried by objects made during play cost no allocation
// once the game has warmed up. Engine and game use it alike; no caller chooses where a list's memory lives.
#include <vector>

#include "engine/base/PoolAllocator.h"

namespace engine {

template <class T>
using List = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
