#pragma once
// BindUIButton: the tag of a module method called when any of the buttons at the given paths is clicked.
// Each path starts at the view's root ("" is the root itself). The method takes no parameters.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class GameObject;
class Button;
}  // namespace engine

class BindUIButton {
public:
    template <class... S>
        requires(std::is_constructible_v<std::string, S> && ...)
    explicit BindUIButton(S&&... buttonPaths) : _eventPaths{std::string(std::forward<S>(buttonPaths))...} {}

    // Adds `action` as a click listener of the button at each path below `obj`; a path without a button is
    // reported and skipped.
    void AddListener(engine::GameObject* obj, const std::function<void()>& action) const;

    const std::vector<std::string>& EventPaths() const { return _eventPaths; }

private:
    engine::Button* GetButtonComponent(engine::GameObject* obj, const std::string& path) const;

    std::vector<std::string> _eventPaths;
};
