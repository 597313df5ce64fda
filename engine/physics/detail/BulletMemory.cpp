#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BULLET_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BULLET_POOLS 0
#endif
#endif
#ifndef ENGINE_BULLET_POOLS
#define ENGINE_BULLET_POOLS 1
#endif

namespace engine::detail {
namespace {

// Classes of 64 bytes up to 1,024 hold Bullet's blocks of a body and smaller (tree nodes 56, proxies 88,
// shapes, rigid bodies 744); the manifolds' pool pages and arrays are larger and go to the heap as before.
constexpr size_t kClassBytes = 64;
constexpr uint32_t kClasses = 16;
// An empty list is refilled with one heap block carved into this many bytes' worth of its class, so a
// stack of new bodies asks the heap once rather than once per body.
constexpr size_t kChunkBytes = 16384;
constexpr uint32_t kUnpooled = UINT32_MAX;

// Sits just before every block handed out; 16 bytes, so 16-byte alignment carries over from malloc.
struct alignas(16) Header {
    void* base;      // what malloc returned (for a block of its own)
    uint32_t klass;  // size class, or kUnpooled
};

struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* tFree[kClasses] = {};
std::atomic<long long> gHeapBlocks{0};

// Blocks of a chunk are never given back to the heap: like every pooled block, they wait in the list.
FreeBlock* Refill(uint32_t k) {
    const size_t stride = sizeof(Header) + (k + 1) * kClassBytes;  // a multiple of 16: alignment holds
    const size_t count = std::max<size_t>(4, kChunkBytes / stride);
    gHeapBlocks.fetch_add(1, std::memory_order_relaxed);
    auto* base = static_cast<char*>(std::malloc(stride * count));
    if (!base) return nullptr;
    FreeBlock* head = nullptr;
    for (size_t i = count; i-- > 0;) {
        char* at = base + i * stride;
        *reinterpret_cast<Header*>(at) = {at, k};
        auto* block = reinterpret_cast<FreeBlock*>(at + sizeof(Header));
        block->next = head;
        head = block;
    }
    return head;
}

void* Allocate(size_t size, int alignment) {
    const size_t align = alignment > 16 ? static_cast<size_t>(alignment) : 16;
    if (ENGINE_BULLET_POOLS && align == 16 && size <= kClassBytes * kClasses) {
        const uint32_t k = size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kClassBytes);
        if (!tFree[k]) tFree[k] = Refill(k);
        FreeBlock* block = tFree[k];
        if (!block) return nullptr;
        tFree[k] = block->next;
        return block;
    }
    gHeapBlocks.fetch_add(1, std::memory_order_relaxed);
    auto* base = static_cast<char*>(std::malloc(size + align + sizeof(Header)));
    if (!base) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(base + sizeof(Header));
    auto* block = reinterpret_cast<char*>((start + align - 1) & ~(static_cast<uintptr_t>(align) - 1));
    *reinterpret_cast<Header*>(block - sizeof(Header)) = {base, kUnpooled};
    return block;
}

void Free(void* block) {
    if (!block) return;
    const Header& h = *reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header));
    if (h.klass < kClasses) {
        auto* f = static_cast<FreeBlock*>(block);
        f->next = tFree[h.klass];
        tFree[h.klass] = f;
        return;
    }
    std::free(h.base);
}

}  // namespace

long long BulletHeapBlocks() { return gHeapBlocks.load(std::memory_order_relaxed); }

void UseBulletMemoryPools() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(Allocate, Free);
        return true;
    }();
    (void)installed;
}

}  // namespace engine::detail
