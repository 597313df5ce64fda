#pragma once
// Marks memory the engine keeps but nobody may touch (a free pool block, the unused part of the frame
// arena) as poisoned under AddressSanitizer, so a read through a stale pointer is still reported.
// Without the sanitizer both macros do nothing.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ASAN_POISON_ON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ASAN_POISON_ON 1
#endif
#endif

#ifdef ENGINE_ASAN_POISON_ON
#include <sanitizer/asan_interface.h>
#define ENGINE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ENGINE_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
