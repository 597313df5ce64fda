#include "view/VL_UIEventManager.h"

#include <algorithm>
#include <string>

#include "view/ViewErrors.h"

void VL_UIEventManager::BindEvent(int32_t code, const VL_EventCallback& eventCallback) {
    HandlerList& list = eventDict_[code];
    if (std::find(list.handlers.begin(), list.handlers.end(), eventCallback) != list.handlers.end()) return;
    list.handlers.push_back(eventCallback);
    ++list.version;
}

void VL_UIEventManager::UnBindEvent(int32_t code, const VL_EventCallback& eventCallback) {
    auto it = eventDict_.find(code);
    if (it == eventDict_.end()) return;
    auto& handlers = it->second.handlers;
    auto h = std::find(handlers.begin(), handlers.end(), eventCallback);
    if (h == handlers.end()) return;
    handlers.erase(h);
    ++it->second.version;
}

void VL_UIEventManager::SendEvent(int32_t code, const EventArg& eventArg) {
    auto it = eventDict_.find(code);
    if (it == eventDict_.end()) return;
    HandlerList& list = it->second;  // map nodes stay put while handlers add other codes
    const uint64_t version = list.version;
    for (size_t i = 0; i < list.handlers.size(); ++i) {
        const VL_EventCallback handler = list.handlers[i];  // a copy: the handler may change the vector
        handler(eventArg);
        if (list.version != version)
            throw VL_InvalidOperationError("VL_UIEventManager: the handlers of event code " + std::to_string(code) +
                                           " changed while the code was being sent");
    }
}

int VL_UIEventManager::HandlerCount(int32_t code) const {
    auto it = eventDict_.find(code);
    return it == eventDict_.end() ? 0 : static_cast<int>(it->second.handlers.size());
}
