#pragma once
// The game's assets folder for tests: $SNACK_ASSETS (CTest sets it), else the first "assets" folder with
// a build list found from the working folder upwards, else "assets".
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::string AssetsDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SNACK_ASSETS"); env && *env) return env;
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "build.json")) return (p / "assets").string();
        if (p == p.parent_path()) break;
    }
    return "assets";
}

}  // namespace testing_support
