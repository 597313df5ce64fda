/*
 * Translates key names to Key values and back through one table indexed by the enumerator's value.
 * A lookup tries that table first, then the aliases, ignoring ASCII case. The way back reads the
 * table only, so "Esc" gives Key::Escape, whose name is "Escape".
 */
#include "engine/input/Key.h"

#include <array>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Must keep the order of the Key enumerators, because the index is cast straight to Key: two
// swapped entries would still compile but give each key the other's name.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// Too few names leave null pointers at the end of the array, which this catches; too many already
// fail to compile.
static_assert(kNames.back() != nullptr, "every key needs a name");

struct Alias {
    const char* name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"Back", Key::Escape}, {"Esc", Key::Escape}, {"Enter", Key::Return},
    {"0", Key::Digit0}, {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3}, {"4", Key::Digit4},
    {"5", Key::Digit5}, {"6", Key::Digit6}, {"7", Key::Digit7}, {"8", Key::Digit8}, {"9", Key::Digit9},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    // Start at 1: "None" is not a key anyone asks for by name.
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<Key>(i);
    for (const Alias& alias : kAliases)
        if (EqualsIgnoreCase(name, alias.name)) return alias.key;
    Log::Warning("Unknown key name \"" + std::string(name) + "\"");
    return Key::None;
}

const char* KeyName(Key key) {
    int i = static_cast<int>(key);
    return (i >= 0 && i < kKeyCount) ? kNames[i] : "None";
}

}  // namespace engine
