#pragma once
// Counts heap allocations made by the whole program, so a benchmark can report allocations per
// iteration in steady state. Include in exactly one file of a benchmark program: it replaces the global
// operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
// Every allocation of the program, for before/after differences.
inline std::atomic<long long> gAllocations{0};
inline long long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
// Allocations of this thread while gCounting is set, for measuring exactly one loop.
inline thread_local bool gCounting = false;
inline thread_local long long gCounted = 0;
}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench_support::gCounting) ++bench_support::gCounted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    bench_support::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench_support::gCounting) ++bench_support::gCounted;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
