/*
 * Decides when to ask for a rating and in which form, keeping the answers in stored preferences.
 * RateUIAutoShow counts calls and picks the in-app review or the own panel; IE_Review falls back
 * to that panel when a review cannot be requested. NeverShow, which OpenUrl also ends in, sets the
 * flag that makes RateUIAutoShow return at once.
 */
#include "services/rate_us_mangaer.h"

#include "core/store_keys.h"
#include "flow/interface_sound.h"
#include "flow/window_anime_manager.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/review.h"
#include "platform/settings.h"
#include "platform/system_services.h"

namespace Velmora::Plus {

using Tessaly::SoundManager;
using Tessaly::WindowAnimeManager;

void RateUsMangaer::Awake() {
    engine::Publish(*this);
    if (Link.empty()) {
        const engine::Settings& settings = engine::Settings::Game();
        // The package is appended without a separator, so the link setting has to end exactly
        // where the identifier begins.
        Link = settings.Get(engine::setting::kStorePageLink) +
               settings.Get(engine::setting::kAndroidPackage);
    }
    if (WebLink.empty()) {
        const engine::Settings& settings = engine::Settings::Game();
        WebLink = settings.Get(engine::setting::kStoreWebPageLink) +
                  settings.Get(engine::setting::kAndroidPackage);
    }
}

void RateUsMangaer::Start() {
    RateUIHide();
}

void RateUsMangaer::RateUIShow() {
    if (RateUI)
        RateUI->SetActive(true);
    if (auto* anime = GetComponent<WindowAnimeManager>())
        anime->ShowWindowAnime();
}

void RateUsMangaer::RateUIHide() {
    Tessaly::PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (NeverBtn)
        NeverBtn->SetActive(false);
    if (auto* anime = GetComponent<WindowAnimeManager>())
        anime->HideWindowAnime();
}

void RateUsMangaer::ShowOwnPanelWithNeverButton() {
    // RateUIHide switches the never button off, so a plain RateUIShow after it opens the panel
    // without one; this path has to switch it on again.
    RateUIShow();
    if (NeverBtn)
        NeverBtn->SetActive(true);
}

void RateUsMangaer::RateUIAutoShow() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (prefs.GetInt(Tessaly::StoreKeys::AutoShowRate, 0) != 0)
        return;
    // From an empty store, the first call saves 1, the second saves 2, and the third reads 2,
    // prompts and goes back to 0.
    int count = prefs.GetInt(Tessaly::StoreKeys::ShowRate, 0);
    if (count == 0 || count == 1) {
        prefs.SetInt(Tessaly::StoreKeys::ShowRate, count + 1);
        prefs.Save();
        return;
    }
    if (prefs.GetInt(Tessaly::StoreKeys::InAppRate, 0) != 0)
        ShowOwnPanelWithNeverButton();
    else
        StartRoutine(IE_Review());
    // The counter restarts whichever prompt was chosen and whatever the player does with it, so
    // the next prompt is three calls away.
    prefs.SetInt(Tessaly::StoreKeys::ShowRate, 0);
    prefs.Save();
}

engine::Routine RateUsMangaer::IE_Review() {
    engine::ReviewService* review = engine().services().review;
    if (!review) {
        // No store to ask: the same as a review that cannot be started.
        engine::Log::Error("RateUsMangaer: no in-app review service; showing the rate panel");
        // RateUIAutoShow comes here only while InAppRate is 0, but OpenReview starts the routine
        // regardless, so a stored 1 can be cleared here; the next automatic prompt then tries the
        // in-app review again.
        engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::InAppRate, 0);
        ShowOwnPanelWithNeverButton();
        co_return;
    }
    engine::AsyncOperation<engine::ReviewInfo> request = review->RequestReviewFlow();
    co_await request;
    if (request.Error() != 0) {
        engine::Log::Error("requestFlowOperation:" + std::to_string(request.Error()));
        engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::InAppRate, 0);
        ShowOwnPanelWithNeverButton();
        co_return;
    }
    // Result is read only after the request has finished with error code 0.
    engine::AsyncStatus launch = review->LaunchReviewFlow(request.Result());
    co_await launch;
    if (launch.Error() == 0) {
        engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::InAppRate, 1);
        engine::Log::Info("open review over !");
    }
}

void RateUsMangaer::NeverShow() {
    engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::AutoShowRate, 1);
    engine::PlayerPrefs().Save();
    RateUIHide();
}

void RateUsMangaer::OpenUrl() {
    if (engine::SystemServices* system = engine().services().system)
        system->OpenURL(system->OpensStoreApp() ? Link : WebLink);
    else
        engine::Log::Error("RateUsMangaer: no system services to open the store page");
    NeverShow();
}

void RateUsMangaer::OpenReview() {
    StartRoutine(IE_Review());
}

}  // namespace Velmora::Plus
