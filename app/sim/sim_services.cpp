// The service kit's fields of the state object: the six ad slots, the reward mode, the video
// card on screen and the pending reminders.
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/notifications.h"
#include "platform/sim/ad_card.h"
#include "platform/sim/ad_network.h"
#include "services/rad.h"

namespace tessaly_app::sim {

namespace {

using Velmora::Plus::RAD;

std::string SlotState(const Velmora::Plus::AdHandle& ad) {
    if (!ad)
        return "empty";
    if (auto* local = dynamic_cast<engine::LocalRewardedAd*>(ad.get()))
        return engine::AdStateName(local->state());
    return ad->IsLoaded() ? "loaded" : "not loaded";
}

Json AdSlots(SimSession&) {
    RAD* rad = engine::Instance<RAD>();
    if (!rad)
        return nullptr;
    Json slots = Json::object();
    auto handles = rad->Slots();
    for (size_t i = 0; i < handles.size(); ++i)
        slots[RAD::kSlotNames[i]] = SlotState(*handles[i]);
    return slots;
}

Json Mode(SimSession&) {
    const RAD* rad = engine::Instance<RAD>();
    return rad ? Json(rad->mode) : Json(nullptr);
}

// The video card: null while none is up, else the seconds left and whether it was earned.
Json Video(SimSession& s) {
    auto* network = dynamic_cast<engine::LocalAdNetwork*>(s.engine().services().ads);
    engine::AdCard* card = network ? network->card() : nullptr;
    if (!card)
        return nullptr;
    return Json{{"secondsLeft", card->secondsLeft()}, {"rewarded", card->rewarded()}};
}

Json Reminders(SimSession& s) {
    Json list = Json::array();
    if (engine::NotificationService* service = s.engine().services().notifications)
        for (const engine::LocalNotification& n : service->Pending())
            list.push_back(
                Json{{"delay", n.delaySeconds}, {"title", n.title}, {"message", n.message}});
    return list;
}

const StateFieldRegistrar kAdSlots{300, "adSlots", AdSlots};
const StateFieldRegistrar kMode{310, "mode", Mode};
const StateFieldRegistrar kVideo{320, "video", Video};
const StateFieldRegistrar kReminders{330, "notifications", Reminders};

}  // namespace

}  // namespace tessaly_app::sim
