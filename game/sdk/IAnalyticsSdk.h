#pragma once
// The analytics service the game reports its progression to.
#include <string_view>

// The service's own progression states; the game never sends Fail.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    // Starts the service with its own settings.
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
    // Forgets every event the service keeps on this machine. A service that keeps none has nothing to do.
    virtual void EraseRecordedEvents() {}
};
