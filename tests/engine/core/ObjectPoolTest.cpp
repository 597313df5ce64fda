// Pooled memory for scene objects: copies made after warm-up ask the heap for nothing, a destroyed
// object's memory is reused without a stale handle reaching the new one, and blocks of every size class
// are aligned, distinct and returned to their class.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "tests/support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_TEST_POISONED(p) __asan_address_is_poisoned(p)
#endif

using namespace engine;

namespace {

class PoolProbe : public Component {
    ENGINE_COMPONENT(PoolProbe)
public:
    Ref<GameObject> partner;
    List<int> values;
    float weight = 0;
    static void Describe(Fields& f) {
        f.Field("partner", &PoolProbe::partner);
        f.Field("values", &PoolProbe::values);
        f.Field("weight", &PoolProbe::weight);
    }
    void Update() override { ++updates; }
    int updates = 0;
};
ENGINE_DEFINE_TYPE(PoolProbe)

// The root's name is longer than a string holds in itself.
constexpr const char* kTemplate = R"({"name": "CrateOfTheLongestName", "components": [{"type": "PoolProbe",
    "partner": {"ref": "Lid"}, "values": [1, 2, 3], "weight": 2}],
  "children": [{"name": "Lid", "components": [{"type": "PoolProbe", "partner": {"ref": ""}}]},
               {"name": "Base", "transform": {"position": [0, -1, 0]}}]})";

}  // namespace

TEST(ObjectPool, CopiesOfATemplateAfterWarmUpAllocateNothingAndAreWhole) {
    Engine engine;
    TypeRegistry::Get<PoolProbe>();
    auto tpl = ReadTemplateText(kTemplate, "crate.json");
    const GameObject* original = tpl->roots()[0].get();
    GameObject* parent = GameObject::Create("Shelf");
    constexpr int kCopies = 300;

    // Warm-up: the same number of copies made, run and destroyed, so every list has its room.
    std::vector<GameObject*> copies;
    copies.reserve(kCopies);
    for (int i = 0; i < kCopies; ++i) copies.push_back(Instantiate(original, parent->transform()));
    engine.Frame(1.0f / 60);
    for (GameObject* c : copies) Destroy(c);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(parent->childCount(), 0);
    copies.clear();

    testing_support::StartCountingAllocations();
    for (int i = 0; i < kCopies; ++i) copies.push_back(Instantiate(original, parent->transform()));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);

    ASSERT_EQ(parent->childCount(), kCopies);
    for (GameObject* copy : copies) {
        ASSERT_EQ(copy->name(), "CrateOfTheLongestName");
        ASSERT_EQ(copy->childCount(), 2);
        GameObject* lid = copy->GetChild(0);
        auto* probe = copy->GetComponent<PoolProbe>();
        auto* lidProbe = lid->GetComponent<PoolProbe>();
        ASSERT_TRUE(probe && lidProbe);
        EXPECT_EQ(probe->partner.Get(), lid);  // redirected into the copy
        EXPECT_EQ(lidProbe->partner.Get(), copy);  // "" names the template's root
        EXPECT_EQ(probe->values, (List<int>{1, 2, 3}));
        EXPECT_EQ(probe->weight, 2.0f);
        EXPECT_EQ(probe->updates, 1);
        EXPECT_EQ(copy->GetChild(1)->transform()->localPosition(), glm::vec3(0, -1, 0));
    }
}

TEST(ObjectPool, DestroyedObjectsMemoryIsReusedWhileStaleHandlesReadEmpty) {
    Engine engine;
    TypeRegistry::Get<PoolProbe>();
    GameObject* first = GameObject::Create("First");
    first->AddComponent<PoolProbe>();
    const Ref<GameObject> firstRef(first);
    const Ref<PoolProbe> firstProbe(first->GetComponent<PoolProbe>());
    const void* firstAddress = first;
    const size_t inUse = BlockPool::UsageFor(sizeof(GameObject)).inUse;

    Destroy(first);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(firstProbe);
    EXPECT_EQ(BlockPool::UsageFor(sizeof(GameObject)).inUse, inUse - 1);
#ifdef POOL_TEST_POISONED
    EXPECT_TRUE(POOL_TEST_POISONED(firstAddress));  // touching the destroyed object is reported
#endif

    // The freed block is the next one handed out: the new object sits where the old one was.
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<PoolProbe>();
    EXPECT_EQ(static_cast<const void*>(second), firstAddress);
    EXPECT_FALSE(firstRef);  // a stale handle never reaches the object now living there
    EXPECT_FALSE(firstProbe);
    EXPECT_EQ(Ref<GameObject>(second).Get(), second);
    EXPECT_EQ(second->name(), "Second");
    EXPECT_EQ(second->GetComponent<PoolProbe>()->partner.Get(), nullptr);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(second->GetComponent<PoolProbe>()->updates, 1);
}

TEST(ObjectPool, BlocksOfEverySizeClassAreAlignedDistinctAndGoBackToTheirClass) {
    constexpr int kBlocks = 100;
    for (size_t size : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, size_t{1000}, BlockPool::kLargest,
                        BlockPool::kLargest + 1}) {
        SCOPED_TRACE(size);
        const BlockPool::Usage before = BlockPool::UsageFor(size);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % BlockPool::kGranule, 0u);
            std::memset(p, i, size);
            blocks.push_back(p);
        }
        for (int i = 0; i < kBlocks; ++i)  // no block was written over by another
            for (size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i));
        const BlockPool::Usage full = BlockPool::UsageFor(size);
        for (unsigned char* p : blocks) BlockPool::Free(p, size);
        const BlockPool::Usage after = BlockPool::UsageFor(size);
        if (size > BlockPool::kLargest) {
            EXPECT_EQ(full.reserved, 0u);  // served by the heap
            continue;
        }
        EXPECT_EQ(full.inUse, before.inUse + kBlocks);
        EXPECT_EQ(after.inUse, before.inUse);
        EXPECT_EQ(after.reserved, full.reserved);  // kept for the next objects

        // Taking them again reuses what is reserved.
        testing_support::StartCountingAllocations();
        for (unsigned char*& p : blocks) p = static_cast<unsigned char*>(BlockPool::Allocate(size));
        EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
        EXPECT_EQ(BlockPool::UsageFor(size).reserved, full.reserved);
        for (unsigned char* p : blocks) BlockPool::Free(p, size);
    }
}

TEST(ObjectPool, LongListsFreedAreKeptForTheNextListOfTheirSize) {
    // A long child list freed with its scene is there for the next scene's list of that length.
    for (size_t size : {BlockPool::kLargest + 1, size_t{3000}, size_t{800000}, BlockPool::kLargestKept}) {
        SCOPED_TRACE(size);
        auto* first = static_cast<unsigned char*>(BlockPool::Allocate(size));
        std::memset(first, 1, size);  // the whole request is usable
        BlockPool::Free(first, size);
        testing_support::StartCountingAllocations();
        auto* again = static_cast<unsigned char*>(BlockPool::Allocate(size));
        EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
        EXPECT_EQ(again, first);
        BlockPool::Free(again, size);
    }
    // Lists of the same rounded size share a class; several freed at once are all kept.
    std::vector<void*> lists;
    for (int i = 0; i < 3; ++i) lists.push_back(BlockPool::Allocate(5000 + i));
    for (int i = 0; i < 3; ++i) BlockPool::Free(lists[i], 5000 + i);
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 3; ++i) lists[i] = BlockPool::Allocate(8192);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    for (void* p : lists) BlockPool::Free(p, 8192);

    // What is kept stays bounded, however many large blocks are freed; beyond the largest kept size the
    // heap takes the block back at once.
    std::vector<void*> many;
    for (int i = 0; i < 8; ++i) many.push_back(BlockPool::Allocate(BlockPool::kLargestKept));
    for (void* p : many) BlockPool::Free(p, BlockPool::kLargestKept);
    EXPECT_LE(BlockPool::KeptLargeBytes(), size_t{8} << 20);
    const size_t kept = BlockPool::KeptLargeBytes();
    BlockPool::Free(BlockPool::Allocate(BlockPool::kLargestKept + 1), BlockPool::kLargestKept + 1);
    EXPECT_EQ(BlockPool::KeptLargeBytes(), kept);
}
