// The outside services the game talks to, as the program around the engine provides them.
#pragma once

namespace engine {

class AdService;
class AnalyticsService;
class Localization;
class NotificationService;
class ReviewService;
class ShareService;
class Speech;
class SystemServices;

// Non-owning: the program (desktop, simulator or test fixture) owns the services and outlives
// the engine's scenes. A missing service is null; the components that need it log an error line
// and go on.
struct Services {
    AdService* ads = nullptr;
    AnalyticsService* analytics = nullptr;
    Localization* localization = nullptr;
    NotificationService* notifications = nullptr;
    ReviewService* review = nullptr;
    ShareService* share = nullptr;
    Speech* speech = nullptr;
    SystemServices* system = nullptr;
};

}  // namespace engine
