#pragma once
// Storage for routine frames. Frames up to BlockPool::kLargest bytes come from the engine's block pool,
// which the scene's objects have already filled with free blocks of most sizes, so even the first routine
// of its kind rarely asks the heap. Larger frames go back to a free list of their size class when they end
// and the next routine of that size reuses them, so routines started again and again allocate only until
// the most that ever ran at once are stored. Those lists are per thread, since each engine runs its
// routines on its own thread. Frames larger than the largest class use the heap.
#include <cstddef>
#include <new>

#include "engine/base/BlockPool.h"

namespace engine::detail {

class RoutineFrames {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;  // up to 2 KiB (the pool serves the first 1 KiB)

    static void* Take(std::size_t size) {
        if (size <= BlockPool::kLargest) return BlockPool::Allocate(size);
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        Lists& lists = Mine();
        if (Block* b = lists.free[c]) {
            lists.free[c] = b->next;
            return b;
        }
        return ::operator new((c + 1) * kGrain);
    }
    static void Give(void* p, std::size_t size) noexcept {
        if (size <= BlockPool::kLargest) {
            BlockPool::Free(p, size);
            return;
        }
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        Lists& lists = Mine();
        Block* b = static_cast<Block*>(p);
        b->next = lists.free[c];
        lists.free[c] = b;
    }

private:
    struct Block {
        Block* next;
    };
    struct Lists {
        Block* free[kClasses] = {};
        ~Lists() {
            for (Block*& head : free)
                while (Block* b = head) {
                    head = b->next;
                    ::operator delete(b);
                }
        }
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    static Lists& Mine() {
        thread_local Lists lists;
        return lists;
    }
};

}  // namespace engine::detail
