#pragma once
// Where the benchmarks find the game's assets: $SNACK_ASSETS, else the first "assets" folder holding
// `marker`, looked for upwards from the working folder and then from the program's own folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_support {

inline std::string FindAssets(const char* marker = "build.json") {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SNACK_ASSETS"); env && *env) return env;
    std::error_code ec;
    for (fs::path start : {fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec).parent_path()})
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            if (fs::exists(p / "assets" / marker)) return (p / "assets").string();
            if (p == p.parent_path()) break;
        }
    return "assets";
}

}  // namespace bench_support
