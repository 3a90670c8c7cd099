/*
 * Starts the ad service, then its mediation, then passes consent, without waiting for the empty
 * completion callback; with no service it logs an error and stops.
 */
#include "services/bad.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"

namespace Velmora::Plus {

void BAD::Awake() {
    engine::Publish(*this);
}

void BAD::Start() {
    engine::AdService* ads = engine().services().ads;
    if (!ads) {
        engine::Log::Error("No ad service: rewarded videos are not available");
        return;
    }
    ads->Initialize([] {});
    ads->InitializeMediation();
    ads->SetMediationConsent(true);
}

}  // namespace Velmora::Plus
