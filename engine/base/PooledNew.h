#pragma once
// ENGINE_POOLED_NEW: class-wide operator new and delete over BlockPool, for a base class whose objects
// are made and destroyed through it (derived classes inherit it; the virtual destructor hands delete the
// size of the object really made). Over-aligned types and placement new keep their usual forms.
#include <cstddef>
#include <new>

#include "engine/base/BlockPool.h"

#define ENGINE_POOLED_NEW                                                                                   \
    static void* operator new(std::size_t size) { return ::engine::BlockPool::Allocate(size); }            \
    static void operator delete(void* p, std::size_t size) noexcept { ::engine::BlockPool::Free(p, size); } \
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }    \
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {                        \
        ::operator delete(p, a);                                                                             \
    }                                                                                                        \
    static void* operator new(std::size_t, void* where) noexcept { return where; }                          \
    static void operator delete(void*, void*) noexcept {}
