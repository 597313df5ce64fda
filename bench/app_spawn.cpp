// Start-up of the real program, as a player's launch or a tool's run sees it: from spawning the process to
// its exit, with the first frame in between.
//   BM_SpawnToFirstFrame      --headless --frames 1: boot, load the first scene, run its first frame
//   BM_SpawnToFirstPicture    the same with --screenshot: the first frame drawn (EGL) and written as PNG
// The program is build/<dir>/app/snacksprint next to this benchmark's folder; each run gets a fresh data
// folder, so nothing carries over but the driver's own shader cache.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "snacksprint";
}

fs::path AssetsPath() {
    std::error_code ec;
    for (fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "build.json")) return p / "assets";
        if (p == p.parent_path()) break;
    }
    return "assets";
}

// Runs the program once; returns its exit status (-1 when it could not start).
int RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Spawn(benchmark::State& state, bool picture) {
    const fs::path program = ProgramPath();
    if (!fs::exists(program)) {
        state.SkipWithError("the program is not built next to this benchmark");
        return;
    }
    std::error_code ec;
    const fs::path data = fs::temp_directory_path(ec) / ("snack-bench-spawn-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = data / std::to_string(run++);
        std::vector<std::string> args = {program.string(), "--headless", "--frames", "1", "--assets",
                                         AssetsPath().string(), "--data-dir", folder.string()};
        if (picture) args.insert(args.end(), {"--screenshot", (folder / "first.png").string()});
        state.ResumeTiming();
        if (RunOnce(args) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    fs::remove_all(data, ec);
}

void BM_SpawnToFirstFrame(benchmark::State& state) { Spawn(state, false); }
BENCHMARK(BM_SpawnToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SpawnToFirstPicture(benchmark::State& state) { Spawn(state, true); }
BENCHMARK(BM_SpawnToFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
