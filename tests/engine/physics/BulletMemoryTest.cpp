// Bullet's blocks through the size-class lists: every size and alignment Bullet asks for is honoured,
// blocks are writable to their full size, and a freed small block is handed out again.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "engine/physics/detail/BulletMemory.h"

TEST(BulletMemory, BlocksKeepTheirSizeAndAlignment) {
    engine::detail::UseBulletMemoryPools();
    struct Case {
        size_t size;
        int alignment;
    };
    for (const Case c : {Case{0, 16}, Case{1, 16}, Case{56, 16}, Case{64, 16}, Case{65, 16}, Case{88, 16},
                         Case{256, 16}, Case{257, 16}, Case{4096, 16}, Case{24, 64}, Case{300, 128}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes aligned to " + std::to_string(c.alignment));
        void* block = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(c.alignment), 0u);
        std::memset(block, 0xab, c.size);
        btAlignedFree(block);
    }
}

TEST(BulletMemory, AFreedSmallBlockIsUsedAgain) {
    engine::detail::UseBulletMemoryPools();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer blocks go straight to the heap";
#else
    void* first = btAlignedAlloc(56, 16);  // a broadphase tree node
    btAlignedFree(first);
    void* again = btAlignedAlloc(48, 16);  // same class
    EXPECT_EQ(again, first);
    btAlignedFree(again);
#endif
}

// Blocks up to a rigid body's size come from the lists too, a list that runs dry takes a whole chunk
// from the heap at once (a wall's thirty new bodies do not ask the heap thirty times), and a freed
// block of any class is handed out again.
TEST(BulletMemory, BodySizedBlocksComeFromTheListsAChunkAtATime) {
    engine::detail::UseBulletMemoryPools();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer blocks go straight to the heap";
#else
    for (const size_t size : {size_t{88}, size_t{376}, size_t{744}, size_t{1024}}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        constexpr int kBlocks = 64;
        void* blocks[kBlocks];
        const long long before = engine::detail::BulletHeapBlocks();
        for (void*& b : blocks) {
            b = btAlignedAlloc(size, 16);
            ASSERT_NE(b, nullptr);
            std::memset(b, 0xcd, size);
        }
        EXPECT_LE(engine::detail::BulletHeapBlocks() - before, kBlocks / 8);
        btAlignedFree(blocks[kBlocks - 1]);
        void* again = btAlignedAlloc(size, 16);
        EXPECT_EQ(again, blocks[kBlocks - 1]);
        blocks[kBlocks - 1] = again;
        for (void* b : blocks) btAlignedFree(b);
    }
#endif
}
