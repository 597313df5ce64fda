#pragma once
// The real program run in-process with a command line, and the assets folder to give it.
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

}  // namespace program_test
