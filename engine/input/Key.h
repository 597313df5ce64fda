#pragma once
// Keyboard keys the engine knows, by meaning rather than by any platform's codes.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    None,
    Escape,  // also the Android back key
    Space,
    Return,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Case-insensitive: the enumerator's name ("V", "Escape", "Digit1", "LeftShift"), plus "0".."9",
// "Back" and "Esc" (Escape) and "Enter" (Return). Unknown names log a warning and give Key::None.
Key KeyFromName(std::string_view name);
// The enumerator's name; "None" for None and for values out of range.
const char* KeyName(Key key);

}  // namespace engine
