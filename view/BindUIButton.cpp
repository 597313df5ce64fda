/*
 * Connects an action to the click event of the buttons named by a tag's paths, looking each path
 * up below a given object.
 */
#include "view/BindUIButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void BindUIButton::AddListener(engine::GameObject* obj, const std::function<void()>& action) const {
    for (const std::string& path : _eventPaths)
        if (engine::Button* button = GetButtonComponent(obj, path)) button->onClick.AddListener(action);
}

// Separate errors tell a missing object from one without a Button; either nullptr makes
// AddListener go on to the next path.
engine::Button* BindUIButton::GetButtonComponent(engine::GameObject* obj, const std::string& path) const {
    engine::GameObject* target = obj->FindChild(path);
    if (!target) {
        engine::Log::Error("[VelorinView] 指定路径无效 : " + path, obj);
        return nullptr;
    }
    auto* button = target->GetComponent<engine::Button>();
    if (!button) engine::Log::Error("[VelorinView] 指定路径下没有Button组件: " + path, obj);
    return button;
}
