/*
 * Keeps one handler list per event code and runs it when that code is sent. Handlers are compared
 * by key, both to refuse duplicates and to find the one to remove. Sending a code without a list
 * does nothing.
 */
#include "view/VL_UIEventManager.h"

#include <string>

#include "view/ViewErrors.h"

void VL_UIEventManager::BindEvent(int32_t code, const VL_EventCallback& eventCallback) {
    HandlerList& list = eventDict_[code];
    if (list.Contains(eventCallback.key())) return;
    list.Add(eventCallback.fn(), eventCallback.key(), eventCallback.owner());
}

void VL_UIEventManager::UnBindEvent(int32_t code, const VL_EventCallback& eventCallback) {
    auto it = eventDict_.find(code);
    if (it != eventDict_.end()) it->second.RemoveFirst(eventCallback.key());
}

void VL_UIEventManager::SendEvent(int32_t code, const EventArg& eventArg) {
    auto it = eventDict_.find(code);
    if (it == eventDict_.end()) return;
    HandlerList& list = it->second;  // map nodes stay put while handlers add other codes
    const uint64_t version = list.version();
    // The version is compared after each handler returns. If the first of three handlers unbinds
    // the second, the first has already run, the throw follows, and the other two are not called.
    list.ForEach([&](const VL_EventCallback::Fn& handler) {
        handler(eventArg);
        if (list.version() != version)
            throw VL_InvalidOperationError("VL_UIEventManager: the handlers of event code " + std::to_string(code) +
                                           " changed while the code was being sent");
    });
}

int VL_UIEventManager::HandlerCount(int32_t code) const {
    auto it = eventDict_.find(code);
    return it == eventDict_.end() ? 0 : it->second.count();
}
