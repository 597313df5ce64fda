#include "engine/base/BlockPool.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <new>

#include "engine/base/detail/AsanPoison.h"

namespace engine::BlockPool {
namespace {

constexpr std::size_t kClasses = kLargest / kGranule;
// A chunk holds as many blocks as its class already has (doubling), at least kFirstBlocks and at most
// kMaxChunkBytes, so a class that serves tens of thousands of objects (a long track) asks the heap about
// a dozen times, and a fresh chunk is never larger than what its class already held.
constexpr std::size_t kFirstBlocks = 16;
constexpr std::size_t kMaxChunkBytes = std::size_t{4} << 20;

// Blocks above kLargest: one class per power of two up to kLargestKept, each keeping at most kKeptPerClass
// freed blocks and all of them together at most kKeptBudget bytes; past that a freed block goes back to
// the heap. The pointers live here, outside the (poisoned) blocks, so a leak checker sees them.
constexpr std::size_t kFirstLargeBytes = kLargest * 2;
static_assert(std::has_single_bit(kFirstLargeBytes) && std::has_single_bit(kLargestKept));
constexpr std::size_t kLargeClasses =
    static_cast<std::size_t>(std::countr_zero(kLargestKept) - std::countr_zero(kFirstLargeBytes)) + 1;
// 16 per class: the particle buffers of the characters a busy scene drops and makes again come back from
// here (BM_BusiestRaceSim allocs_per_later_race_frame 0; 0.0016 with 4 kept).
constexpr std::size_t kKeptPerClass = 16;
constexpr std::size_t kKeptBudget = std::size_t{8} << 20;

struct LargeClass {
    void* kept[kKeptPerClass] = {};
    std::size_t count = 0;
};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t inUse = 0;
    std::size_t reserved = 0;
};

// Each chunk starts with a link to the one made before it, so every chunk stays reachable from the
// pools (a leak checker does not follow the links inside poisoned free blocks).
struct ChunkHeader {
    ChunkHeader* previous;
};
static_assert(sizeof(ChunkHeader) <= kGranule);

struct Pools {
    std::mutex mutex;
    SizeClass classes[kClasses];
    ChunkHeader* chunks = nullptr;
    LargeClass large[kLargeClasses];
    std::size_t keptLargeBytes = 0;
};

// Never destroyed: objects freed by exit handlers or statics torn down late still find their class.
Pools& All() {
    static auto* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / kGranule; }
std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * kGranule; }

void Push(SizeClass& c, void* block, std::size_t bytes) {
    auto* f = static_cast<FreeBlock*>(block);
    f->next = c.free;
    c.free = f;
    ENGINE_POISON(block, bytes);
}

// Carves a fresh chunk into free blocks (the chunk stays for the life of the process).
void Grow(Pools& pools, SizeClass& c, std::size_t cls, std::size_t atLeast) {
    const std::size_t bytes = BlockBytes(cls);
    std::size_t count = std::max({kFirstBlocks, c.reserved, atLeast});
    count = std::max<std::size_t>(std::min(count, kMaxChunkBytes / bytes), std::max<std::size_t>(atLeast, 1));
    auto* memory = static_cast<unsigned char*>(::operator new(kGranule + count * bytes, std::align_val_t{kGranule}));
    pools.chunks = new (memory) ChunkHeader{pools.chunks};
    unsigned char* chunk = memory + kGranule;
    // Last block first, so the chunk hands out its blocks in address order.
    for (std::size_t i = count; i-- > 0;) Push(c, chunk + i * bytes, bytes);
    c.reserved += count;
}

std::size_t LargeBytes(std::size_t size) { return std::bit_ceil(size); }
std::size_t LargeClassOf(std::size_t bytes) {
    return static_cast<std::size_t>(std::countr_zero(bytes) - std::countr_zero(kFirstLargeBytes));
}

void* AllocateLarge(std::size_t size) {
    if (size > kLargestKept) return ::operator new(size, std::align_val_t{kGranule});
    const std::size_t bytes = LargeBytes(size);
    {
        Pools& pools = All();
        std::lock_guard lock(pools.mutex);
        LargeClass& c = pools.large[LargeClassOf(bytes)];
        if (c.count > 0) {
            void* block = c.kept[--c.count];
            pools.keptLargeBytes -= bytes;
            ENGINE_UNPOISON(block, bytes);
            return block;
        }
    }
    return ::operator new(bytes, std::align_val_t{kGranule});
}

void FreeLarge(void* block, std::size_t size) noexcept {
    if (size <= kLargestKept) {
        const std::size_t bytes = LargeBytes(size);
        Pools& pools = All();
        std::lock_guard lock(pools.mutex);
        LargeClass& c = pools.large[LargeClassOf(bytes)];
        if (c.count < kKeptPerClass && pools.keptLargeBytes + bytes <= kKeptBudget) {
            c.kept[c.count++] = block;
            pools.keptLargeBytes += bytes;
            ENGINE_POISON(block, bytes);
            return;
        }
    }
    ::operator delete(block, std::align_val_t{kGranule});
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > kLargest) return AllocateLarge(size);
    const std::size_t cls = ClassOf(size);
    Pools& pools = All();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[cls];
    if (!c.free) Grow(pools, c, cls, 1);
    FreeBlock* block = c.free;
    ENGINE_UNPOISON(block, BlockBytes(cls));
    c.free = block->next;
    ++c.inUse;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        FreeLarge(block, size);
        return;
    }
    const std::size_t cls = ClassOf(size);
    Pools& pools = All();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[cls];
    Push(c, block, BlockBytes(cls));
    --c.inUse;
}

Usage UsageFor(std::size_t size) {
    if (size > kLargest) return {};
    Pools& pools = All();
    std::lock_guard lock(pools.mutex);
    const SizeClass& c = pools.classes[ClassOf(size)];
    return {c.inUse, c.reserved};
}

std::size_t KeptLargeBytes() {
    Pools& pools = All();
    std::lock_guard lock(pools.mutex);
    return pools.keptLargeBytes;
}

void Reserve(std::size_t size, std::size_t count) {
    if (size > kLargest || count == 0) return;
    const std::size_t cls = ClassOf(size);
    Pools& pools = All();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[cls];
    const std::size_t spare = c.reserved - c.inUse;
    if (spare < count) Grow(pools, c, cls, count - spare);
}

}  // namespace engine::BlockPool
