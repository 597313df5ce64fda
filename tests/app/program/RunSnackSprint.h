#pragma once
// The real program run in-process with a command line, the assets folder to give it, and a look-up of
// the helper programs a test needs.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"

namespace program_test {

// The assets folder: $SNACK_ASSETS (set by CTest), else found from the working folder upwards.
inline std::string AssetsDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SNACK_ASSETS"); env && *env) return env;
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "Scenes" / "Demo.json")) return (p / "assets").string();
        if (p == p.parent_path()) break;
    }
    return "assets";
}

inline int RunSnackSprint(std::vector<std::string> args) {
    args.insert(args.begin(), "snacksprint");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return snack::RunProgram(static_cast<int>(args.size()), argv.data());
}

// Whether a program of that name is in one of $PATH's folders.
inline bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(':', start), all.size());
        if (end > start && std::filesystem::exists(std::filesystem::path(all.substr(start, end - start)) / program))
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace program_test
