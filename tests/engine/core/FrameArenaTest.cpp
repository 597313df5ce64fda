// The frame arena: working lists reuse its room, a frame that outgrows it leaves one chunk large enough
// for the next, a list kept past its frame keeps its values, and the engine reports both in the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Releases an arena made by a test, as the thread's own is released when the thread ends.
struct TestArena {
    FrameArena arena;
    ~TestArena() { arena.Release(); }
};

template <class T>
struct TestAllocator {  // a list over the test's arena, not the thread's
    using value_type = T;
    FrameArena* arena;
    explicit TestAllocator(FrameArena* a) : arena(a) {}
    template <class U>
    TestAllocator(const TestAllocator<U>& other) : arena(other.arena) {}  // NOLINT
    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { arena->Free(p, n * sizeof(T)); }
    bool operator==(const TestAllocator&) const = default;
};
using TestList = std::vector<int, TestAllocator<int>>;

TEST(FrameArena, ListsReuseTheRoomAndNestedListsStayApart) {
    TestArena t;
    t.arena.Prepare(64 << 10);
    const int* first = nullptr;
    {
        TestList outer(1000, 7, TestAllocator<int>(&t.arena));
        first = outer.data();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
        {
            TestList inner(10, 1, TestAllocator<int>(&t.arena));  // taken while the outer one is held
            EXPECT_GE(inner.data(), outer.data() + 1000);
            EXPECT_EQ(outer[999], 7);
        }
        EXPECT_EQ(t.arena.held(), 1u);
    }
    EXPECT_EQ(t.arena.held(), 0u);
    testing_support::StartCountingAllocations();
    {
        TestList again(TestAllocator<int>(&t.arena));
        for (int i = 0; i < 1000; ++i) again.push_back(i);  // grows through the arena, not the heap
        TestList next(1000, 3, TestAllocator<int>(&t.arena));
        EXPECT_EQ(again[999], 999);
    }
    TestList reused(1000, 3, TestAllocator<int>(&t.arena));  // everything went: from the first byte again
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(reused.data(), first);
    EXPECT_EQ(t.arena.chunks(), 1);
}

TEST(FrameArena, AFrameThatOutgrowsItLeavesOneChunkForTheNext) {
    TestArena t;
    t.arena.Prepare(4096);
    auto frame = [&] {
        TestList a(5000, 1, TestAllocator<int>(&t.arena));
        TestList b(5000, 2, TestAllocator<int>(&t.arena));
        EXPECT_EQ(a[4999] + b[4999], 3);
        return t.arena.chunks();
    };
    EXPECT_GT(frame(), 1);
    EXPECT_GE(t.arena.EndFrame(), 2 * 5000 * sizeof(int));
    EXPECT_EQ(t.arena.chunks(), 1);
    testing_support::StartCountingAllocations();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    t.arena.EndFrame();
    EXPECT_EQ(t.arena.chunks(), 1);

    // Within a frame, a request larger than the chunk after the current one replaces that chunk.
    const size_t room = t.arena.chunkBytes() / sizeof(int);  // the one chunk, in ints
    {
        TestList half(room / 2, 1, TestAllocator<int>(&t.arena));
        TestList whole(room, 2, TestAllocator<int>(&t.arena));  // past the first chunk: a second one
        EXPECT_EQ(t.arena.chunks(), 2);
    }
    {
        TestList half(room / 2, 3, TestAllocator<int>(&t.arena));
        TestList larger(room * 3, 4, TestAllocator<int>(&t.arena));  // more than the second chunk holds
        EXPECT_EQ(t.arena.chunks(), 2);
        EXPECT_EQ(half[room / 2 - 1] + larger[room * 3 - 1], 7);
    }
    t.arena.EndFrame();
    EXPECT_EQ(t.arena.chunks(), 1);
    EXPECT_GE(t.arena.chunkBytes(), room * 3 * sizeof(int));
}

TEST(FrameArena, AHeldListKeepsItsValuesAndAReleasedArenaUsesTheHeap) {
    TestArena t;
    t.arena.Prepare(4096);
    TestList kept(TestAllocator<int>(&t.arena));
    for (int i = 0; i < 4000; ++i) kept.push_back(i);  // past the first chunk: more chunks
    t.arena.EndFrame();
    TestList later(500, 9, TestAllocator<int>(&t.arena));
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(kept[static_cast<size_t>(i)], i);
    EXPECT_EQ(later[499], 9);

    t.arena.Release();  // blocks are held: their chunks stay with them
    {
        TestList fromHeap(100, 5, TestAllocator<int>(&t.arena));
        EXPECT_EQ(fromHeap[99], 5);
    }
    kept = TestList(TestAllocator<int>(&t.arena));
    EXPECT_GT(t.arena.chunks(), 0);
    later = TestList(TestAllocator<int>(&t.arena));
    EXPECT_EQ(t.arena.held(), 0u);
    EXPECT_EQ(t.arena.chunks(), 0) << "the last held block takes the chunks with it";
}

struct Recorder : ILogSink {
    Recorder() { Log::AddSink(this); }
    ~Recorder() override { Log::RemoveSink(this); }
    void Write(const LogLine& line) override { lines.push_back(line); }
    int Count(LogLevel level, const std::string& part) const {
        int n = 0;
        for (const LogLine& l : lines) n += l.level == level && l.message.find(part) != std::string::npos;
        return n;
    }
    std::vector<LogLine> lines;
};

class WorkingList : public Component {
    ENGINE_COMPONENT(WorkingList)
public:
    size_t count = 0;
    bool keepOne = false;
    FrameList<int> kept;
    void Update() override {
        FrameList<int> work(count, 1);
        if (keepOne && kept.empty()) kept.assign(16, 2);
    }
};
ENGINE_DEFINE_TYPE(WorkingList)

TEST(FrameArena, TheEngineReportsAFrameOverItsBudgetAndAListKeptPastItsFrame) {
    EngineConfig config;
    config.budget.core.frameArena.count = 4096;
    Engine engine(config);
    auto* work = GameObject::Create("Worker")->AddComponent<WorkingList>();
    work->count = 8192;
    Recorder log;
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Warning, "core.frameArena"), 1);
    testing_support::StartCountingAllocations();
    engine.Frame(1.0f / 60);  // the grown room is kept
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);

    work->keepOne = true;
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Error, "outlived the frame"), 1);
    EXPECT_EQ(work->kept[15], 2);
    work->kept = FrameList<int>();
}

}  // namespace
