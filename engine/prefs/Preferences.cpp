/*
 * Holds one process-wide pointer to the current store, with an in-memory store standing in while
 * it is null, and works out the default data folder from the environment without touching the
 * disk.
 */
#include "engine/prefs/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferences.h"

namespace engine {
namespace {

// Returns a reference to the pointer itself, so SetCurrent can assign through it and Current sees
// the change.
IPreferences*& CurrentStore() {
    static IPreferences* store = nullptr;
    return store;
}

// Built on first use and kept, so values written to it are still there when a null SetCurrent
// brings it back.
IPreferences& DefaultStore() {
    static MemoryPreferences store;
    return store;
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
    // HOME can be missing under service managers; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry && IsAbsolute(entry->pw_dir)) return entry->pw_dir;
    return {};
}

}  // namespace

IPreferences& Preferences::Current() {
    IPreferences* store = CurrentStore();
    return store ? *store : DefaultStore();
}

void Preferences::SetCurrent(IPreferences* store) { CurrentStore() = store; }

std::string Preferences::DefaultDataFolder(std::string_view game) {
    if (game.empty()) Log::Error("DefaultDataFolder: the game name is empty; using the shared data folder itself");
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) {
        base = xdg;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) Log::Error("DefaultDataFolder: no home folder is known; using the working folder");
        base = std::filesystem::path(home.empty() ? std::string_view(".") : std::string_view(home));
        base /= ".local/share";
    }
    std::string folder = (base / game).string();
    // An empty game name already leaves a trailing slash after the join, while "/data" with "demo"
    // gives "/data/demo" and needs one added.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace engine
