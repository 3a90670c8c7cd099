/*
 * Brings the analytics service up in two stages: an asynchronous dependency check, then switching
 * collection on and identifying the user. Start launches the check as a routine, and only the
 * answer Available leads on to InitializeAnalytics, which raises the set-up flag as its last step.
 * A service error thrown while the check is started or during set-up is logged here and ends the
 * start-up.
 */
#include "services/analytics_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/service_error.h"
#include "platform/system_services.h"

namespace Velmora::Plus {

void AnalyticsManager::Start() {
    if (!engine().services().analytics) {
        engine::Log::Error("No analytics service: game events are not recorded");
        return;
    }
    StartRoutine(CheckDependencies());
}

// Needs the service to exist, because the pointer is dereferenced at once; Start tests it before
// launching this routine.
engine::Routine AnalyticsManager::CheckDependencies() {
    engine::AnalyticsService& analytics = *engine().services().analytics;
    // Declared outside the try block so that the operation is still there for the await and the
    // reading of its result below.
    engine::AsyncOperation<engine::DependencyStatus> check;
    try {
        check = analytics.CheckAndFixDependencies();
    } catch (const engine::ServiceError& e) {
        engine::Log::Error("Could not check the " + analytics.Name() +
                           " dependencies: " + e.what());
        co_return;
    }
    co_await check;
    // A check that ends in an error has no answer to give: the service counts as unavailable.
    dependencyStatus =
        check.Error() == 0 ? check.Result() : engine::DependencyStatus::UnavailableOther;
    if (dependencyStatus == engine::DependencyStatus::Available) {
        InitializeAnalytics();
    } else {
        engine::Log::Error("Could not resolve all " + analytics.Name() + " dependencies: " +
                           std::string(engine::DependencyStatusName(dependencyStatus)));
    }
}

void AnalyticsManager::InitializeAnalytics() {
    engine::AnalyticsService* analytics = engine().services().analytics;
    if (!analytics)
        return;
    try {
        analytics->SetAnalyticsCollectionEnabled(true);
        analytics->SetUserProperty(engine::kUserPropertySignUpMethod, "Google");
        analytics->SetUserId(GetDeviceID());
        // Reached only when no call above has thrown, so a failed identifier read leaves the flag
        // false even though collection is already on.
        analyticsInitialized = true;
    } catch (const engine::ServiceError& e) {
        engine::Log::Error("Could not set up " + analytics->Name() + ": " + e.what());
    }
}

std::string AnalyticsManager::GetDeviceID() {
    engine::SystemServices* system = engine::Engine::Current().services().system;
    if (!system)
        throw engine::ServiceError("no system services to identify the device");
    try {
        return system->DeviceUniqueIdentifier();
    } catch (const engine::ServiceError&) {
        // This second attempt has no handler around it: its error goes to the caller, and
        // InitializeAnalytics catches it.
        return system->DeviceUniqueIdentifier();
    }
}

}  // namespace Velmora::Plus
