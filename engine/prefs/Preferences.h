#pragma once
// The process-wide preferences store and where its file lives by default.
#include <string>
#include <string_view>

#include "engine/prefs/IPreferences.h"

namespace engine {

class Preferences {
public:
    Preferences() = delete;

    // The store game code reads and writes. Until SetCurrent is called it is an in-memory store,
    // so code and tests run without a data folder.
    static IPreferences& Current();
    // Not owned: the store must outlive its time as current. nullptr restores the in-memory default.
    static void SetCurrent(IPreferences* store);

    // "$XDG_DATA_HOME/<game>/", or "$HOME/.local/share/<game>/" when XDG_DATA_HOME is unset or
    // not absolute (as the XDG rules ask). Always ends with '/'. Nothing is created.
    static std::string DefaultDataFolder(std::string_view game);
};

}  // namespace engine
