// Cost of the preferences store: a committed set and a read on the SQLite file store, with the
// in-memory store alongside for scale.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

// Heap allocations (operator new) per operation while the loop ran; SQLite's own go through malloc and
// its page cache, which it keeps.
struct AllocsPerOp {
    benchmark::State& state;
    long long before = bench_support::Allocations();
    explicit AllocsPerOp(benchmark::State& s) : state(s) {}
    ~AllocsPerOp() {
        const double ops = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["allocs_per_op"] = static_cast<double>(bench_support::Allocations() - before) / ops;
    }
};

// A store file in a fresh temp folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snack-prefs-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) folder_ = made;
        store = std::make_unique<engine::SqlitePreferences>(folder_ + "/prefs.db");
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    std::unique_ptr<engine::SqlitePreferences> store;

private:
    std::string folder_;
};

void BM_SqliteSetInt(benchmark::State& state) {
    TempStore temp;
    if (!temp.store->isOpen()) {
        state.SkipWithError("the store did not open");
        return;
    }
    int value = 0;
    temp.store->SetInt("coins", value);  // the key is made once; the steady state rewrites it
    AllocsPerOp allocs(state);
    for (auto _ : state) temp.store->SetInt("coins", ++value);
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteSetString(benchmark::State& state) {
    TempStore temp;
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    int value = 0;
    temp.store->SetString("skin", text);  // the key and its text are made once; the steady state rewrites them
    AllocsPerOp allocs(state);
    for (auto _ : state) {
        // SQLite skips rewriting an identical value, so each set must change it.
        text[0] = static_cast<char>('a' + ++value % 26);
        temp.store->SetString("skin", text);
    }
}
BENCHMARK(BM_SqliteSetString)->Arg(16)->Arg(4096);

// Reads among as many keys as a settled player profile holds.
void BM_SqliteGetInt(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 200; ++i) temp.store->SetInt("key" + std::to_string(i), i);
    AllocsPerOp allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("key123"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteOpen(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 200; ++i) temp.store->SetInt("key" + std::to_string(i), i);
    const std::string path = temp.store->path();
    temp.store.reset();
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        engine::SqlitePreferences store(path);
        benchmark::DoNotOptimize(store.GetInt("key1"));
    }
    // Opening is setup, not steady state: SQLite's connection and caches, the store's statements.
    state.counters["allocs_per_open"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
    engine::MemoryPreferences store;
    int value = 0;
    store.SetInt("coins", value);
    AllocsPerOp allocs(state);
    for (auto _ : state) store.SetInt("coins", ++value);
}
BENCHMARK(BM_MemorySetInt);

}  // namespace

BENCHMARK_MAIN();
