#pragma once
// VL_UIEventManager: the UI event bus of one controller, shared by all of its views. Handlers register
// under a 32-bit code and run in registration order when the code is sent.
//
// A handler must not register or unregister handlers under the code being sent (other codes are fine):
// the send then stops after that handler and throws VL_InvalidOperationError.
#include <cstdint>
#include <map>

#include "engine/base/ListenerList.h"

#include "view/EventArg.h"
#include "view/VL_EventCallback.h"

class VL_UIEventManager {
public:
    // Appends the handler to the code's list unless an equal one is there already.
    void BindEvent(int32_t code, const VL_EventCallback& eventCallback);
    // Removes the first equal handler; nothing when the code or the handler is not there.
    void UnBindEvent(int32_t code, const VL_EventCallback& eventCallback);

    // Wraps the values in a new EventArg and sends it.
    template <class... V>
        requires(!(sizeof...(V) == 1 && (std::is_same_v<std::remove_cvref_t<V>, EventArg> && ...)))
    void SendEvent(int32_t code, V&&... values) {
        if constexpr (sizeof...(V) == 0) {
            const EventArg arg;
            SendEvent(code, arg);
        } else {
            const EventArg arg(std::forward<V>(values)...);
            SendEvent(code, arg);
        }
    }
    // Calls every handler of the code, in order, with this same argument.
    void SendEvent(int32_t code, const EventArg& eventArg);

    // How many handlers the code has (0 when it has no list).
    int HandlerCount(int32_t code) const;

private:
    // Its version moves with every change, so a send can tell that its list changed under it.
    using HandlerList = engine::ListenerList<VL_EventCallback::Fn>;
    std::map<int32_t, HandlerList> eventDict_;  // a code's list stays once made (it may become empty)
};
