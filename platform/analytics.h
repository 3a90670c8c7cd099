// The analytics service: a dependency check, collection, a user property and id, and events.
#pragma once

#include <string>
#include <string_view>

#include "platform/routine.h"
#include "platform/service_error.h"

namespace engine {

// The result of the dependency check; Available means the service can be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
// The status's name, e.g. "UnavailableOther".
std::string_view DependencyStatusName(DependencyStatus status);

// The predefined user property that tells how the player signed up.
inline constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

// Every call may throw ServiceError; the callers decide what a failure means.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // The name the service goes by in messages.
    virtual std::string Name() const = 0;
    // Checks (and where possible fixes) what the service needs; completes on the main thread.
    virtual AsyncOperation<DependencyStatus> CheckAndFixDependencies() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    // Records an event with one parameter and its value.
    virtual void LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
};

}  // namespace engine
