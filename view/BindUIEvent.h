#pragma once
// BindUIEvent: the tag of a module method called whenever its UI event code is sent on the controller's bus.
// The method takes exactly one EventArg (by value or reference); its result is ignored.
#include <cstdint>

class BindUIEvent {
public:
    explicit BindUIEvent(int32_t eventCode) : EventCode(eventCode) {}
    int32_t EventCode;
};
