// Start-up of the analytics service, with this device as its user.
#pragma once

#include <string>

#include "platform/analytics.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace Velmora::Plus {

// One per game scene. Events that other components send before (or without) a successful
// start-up still go to the service; their senders catch its errors.
class AnalyticsManager : public engine::Component {
  public:
    // The latest answer of the dependency check.
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

    // Asks the service to check and fix its dependencies; the answer continues on the main
    // thread: InitializeAnalytics when nothing is wrong, an error line naming the status if not.
    void Start() override;
    // Switches collection on, sets the sign-up property to "Google" and the user id to the
    // device's identifier, then marks the service as set up.
    void InitializeAnalytics();
    // The device's unique identifier; a failed read is tried once more.
    static std::string GetDeviceID();

    bool initialized() const { return analyticsInitialized; }

  protected:
    bool analyticsInitialized = false;

  private:
    engine::Routine CheckDependencies();
};

}  // namespace Velmora::Plus
