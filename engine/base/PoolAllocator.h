#pragma once
// A standard allocator over BlockPool, behind List<T> (List.h) and the engine's pooled maps and queues:
// a container that grows or a copy that gets its own reuses blocks instead of the heap.
#include <cstddef>

#include "engine/base/BlockPool.h"

namespace engine {

template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= BlockPool::kGranule, "BlockPool blocks are 16-byte aligned");
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
