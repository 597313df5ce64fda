#pragma once
// Memory for the small objects a game makes and unmakes all the time: scene objects, their transforms
// and components, their child and component lists. Each size class (a multiple of 16 bytes) keeps a free
// list, refilled from chunks that grow geometrically, so once a game has warmed up, making an object
// takes a block freed earlier or one already reserved instead of asking the heap. Freed blocks go back to
// their class, never to the heap. Requests above kLargest bytes (a long child list, say) are rounded up
// to a power of two; up to kLargestKept bytes, a few freed blocks of each such size are kept for the next
// request of that size, so a level that builds its long lists again after a reload finds them ready.
// Larger requests go to the heap. Thread-safe.
// Under AddressSanitizer free blocks are poisoned: touching a destroyed object is still reported.
#include <cstddef>

namespace engine::BlockPool {

inline constexpr std::size_t kGranule = 16;  // block sizes and alignment
inline constexpr std::size_t kLargest = 1024;
inline constexpr std::size_t kLargestKept = std::size_t{4} << 20;

void* Allocate(std::size_t size);
// `size` is the one given to Allocate.
void Free(void* block, std::size_t size) noexcept;

// The blocks of the size class that serves `size`: handed out and reserved (handed out or free).
struct Usage {
    std::size_t inUse = 0;
    std::size_t reserved = 0;
};
Usage UsageFor(std::size_t size);
// Freed blocks above kLargest kept for reuse, in bytes (rounded sizes).
std::size_t KeptLargeBytes();
// Reserves room for `count` more blocks of `size` at once (a level about to build many objects).
void Reserve(std::size_t size, std::size_t count);

}  // namespace engine::BlockPool
