/*
 * Prepares the process once for fuzzing and writes each input to a scratch file, one per suffix,
 * in a directory named after the process id.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/RegisterTypes.h"
#include "engine/base/Log.h"

namespace snack::fuzz {

void Setup() {
    // The initialiser runs on the first call only.
    static const bool done = [] {
        engine::Log::SetConsoleEnabled(false);
        RegisterAllTypes();
        return true;
    }();
    (void)done;
}

namespace {
std::filesystem::path& ScratchDir() {
    // Never deleted, so the path still exists when the exit handler reads it.
    static auto* dir = new std::filesystem::path();
    return *dir;
}
}  // namespace

const std::string& WriteScratchFile(const uint8_t* data, size_t size, const char* suffix) {
    // Map entries do not move, so a returned reference stays valid when another suffix is added.
    static std::map<std::string, std::string> paths;
    std::string& path = paths[suffix];
    if (path.empty()) {
        const auto dir = std::filesystem::temp_directory_path() / ("snack-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // One exit handler is enough, since all suffixes share the directory.
        if (ScratchDir().empty()) {
            ScratchDir() = dir;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(ScratchDir(), ignored);
            });
        }
        path = (dir / (std::string("input") + suffix)).string();
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace snack::fuzz
