#include "app/game_app.h"

#include <string>

#include "app/service_kit.h"
#include "flow/text_keys.h"
#include "platform/analytics.h"
#include "platform/asset_dir.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sim/local_analytics.h"
#include "platform/sim/local_localization.h"
#include "platform/sim/local_review.h"
#include "platform/sim/local_system.h"
#include "scenes/flow_areas.h"
#include "scenes/scenes.h"

namespace tessaly_app {

namespace {

// Passes every call to the real analytics service and tells the listener of each event.
class AnalyticsTap final : public engine::AnalyticsService {
  public:
    explicit AnalyticsTap(engine::AnalyticsService& inner) : inner_(inner) {}
    // Empty until SetAnalyticsListener fills it. LogEvent tests it first, because calling an empty
    // std::function throws.
    AnalyticsListener listener;

    std::string Name() const override { return inner_.Name(); }
    engine::AsyncOperation<engine::DependencyStatus> CheckAndFixDependencies() override {
        return inner_.CheckAndFixDependencies();
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        inner_.SetAnalyticsCollectionEnabled(enabled);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        inner_.SetUserProperty(name, value);
    }
    void SetUserId(std::string_view id) override { inner_.SetUserId(id); }
    // The listener receives string views, which own nothing, so one that keeps a name beyond the
    // call has to copy it.
    void LogEvent(std::string_view name, std::string_view parameter, double value) override {
        inner_.LogEvent(name, parameter, value);  // a failure propagates before it is told
        if (listener)
            listener(name, parameter, value);
    }

  private:
    // Not owned. Services declares the tap after the analytics service, so the tap is destroyed
    // before the object it refers to.
    engine::AnalyticsService& inner_;
};

}  // namespace

// The local services the program owns. Each stand-in of platform/sim/ is created here and put
// into the engine's service table; the analytics service is seen through the tap.
struct GameApp::Services {
    std::unique_ptr<engine::LocalLocalization> localization;
    std::unique_ptr<engine::LocalSystemServices> system;
    std::unique_ptr<engine::LocalAnalytics> analytics;
    std::unique_ptr<engine::LocalReviewService> review;
    std::unique_ptr<AnalyticsTap> analyticsTap;
    // Members are destroyed in reverse order, so the kit goes first. Its share service was given
    // the pointer to system, which therefore has to stay declared above it.
    std::unique_ptr<ServiceKit> kit;
};

GameApp::GameApp(engine::Backend& backend, GameAppOptions options)
    : options_(std::move(options)), services_(std::make_unique<Services>()) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = options_.seed;
    if (options_.dataDir.empty())
        engineOptions.prefs = std::make_unique<engine::Prefs>();
    else
        engineOptions.prefs = std::make_unique<engine::Prefs>(options_.dataDir / "prefs.sqlite3");
    engine_ = std::make_unique<engine::Engine>(backend, std::move(engineOptions));

    engine::Engine& e = *engine_;
    engine::LocalizationOptions texts;
    texts.dir = engine::AssetDir() / "i18n";
    texts.requiredKeys.assign(Velmora::Tessaly::TextKeys::All.begin(),
                              Velmora::Tessaly::TextKeys::All.end());
    services_->localization = std::make_unique<engine::LocalLocalization>(texts);
    engine::SystemOptions device;
    device.dataDir = options_.dataDir;
    device.record = options_.recordSystem;
    services_->system = std::make_unique<engine::LocalSystemServices>(device);
    services_->analytics = std::make_unique<engine::LocalAnalytics>(e, e.prefs().Db());
    services_->review = std::make_unique<engine::LocalReviewService>(e);
    services_->review->onCardShown = Velmora::Tessaly::TagReviewCard;

    engine::Services& table = e.services();
    table.localization = services_->localization.get();
    table.system = services_->system.get();
    table.analytics = services_->analytics.get();
    table.review = services_->review.get();
    table.speech = options_.speech;
    // The simulator's and the tests' runs launch nothing; a run on a data folder of its own
    // (the simulator, a test, a second profile) keeps its pictures there.
    ServiceKitOptions kit;
    kit.desktopNotifications = !options_.recordSystem;
    kit.picturesDir = options_.picturesDir;
    if (kit.picturesDir.empty() && !options_.dataDir.empty())
        kit.picturesDir = options_.dataDir / "Pictures";
    services_->kit = std::make_unique<ServiceKit>(e, kit);
    if (table.analytics) {
        services_->analyticsTap = std::make_unique<AnalyticsTap>(*table.analytics);
        table.analytics = services_->analyticsTap.get();
    }
    Velmora::Tessaly::RegisterScenes(*engine_);
}

// engine_ is declared before services_, so member destruction alone would free the services first.
// The explicit reset turns that order round.
GameApp::~GameApp() {
    engine_->Quit();
    // The scenes go before the services they may still call.
    engine_.reset();
}

// Returns the service created here, even while RunPlay has the table pointing at its own desktop
// wrapper.
engine::LocalSystemServices& GameApp::system() {
    return *services_->system;
}

bool GameApp::LoadGame() {
    return engine_->LoadSceneNow("GameScene");
}

// Replaces any earlier listener; passing an empty one ends the reports.
void GameApp::SetAnalyticsListener(AnalyticsListener listener) {
    if (services_->analyticsTap)
        services_->analyticsTap->listener = std::move(listener);
}

bool GameApp::SetAdFill(bool fill) {
    services_->kit->SetAdFill(fill);
    return true;
}

}  // namespace tessaly_app
