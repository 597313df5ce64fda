#pragma once
// The social-network service: initialised once per process, then told of every app activation.
#include <functional>

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Starts initialising; onInitComplete runs once it has ended, whether it succeeded or not.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    // Records that the app was opened.
    virtual void ActivateApp() = 0;
};
