// The service kit's objects in the game scene, and the controls of the game-over panel and the
// tools that lead to it.
#include "scenes/services_area.h"

#include "core/sim_tags.h"
#include "flow/passing_notice.h"
#include "flow/text_keys.h"
#include "platform/card_names.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/settings.h"
#include "platform/widgets.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"
#include "services/analytics_manager.h"
#include "services/bad.h"
#include "services/bad_size.h"
#include "services/canvas_fit.h"
#include "services/notification.h"
#include "services/rad.h"
#include "services/share_manager.h"

namespace Velmora::Tessaly {

namespace {

// The simulator asks for the two videos through the very controls a player taps: the trash
// control while it shows the video icon, and the bomb control. Each name sits on a part of the
// control that takes the tap itself, so the tap reaches the control's button as a player's does.
void TagVideoRequests(engine::Engine& e) {
    // The video icon is shown only while the trash is full.
    engine::GameObject* videoIcon = e.Find("TrashVideoImg");
    if (auto* image = videoIcon ? videoIcon->GetComponent<engine::Image>() : nullptr) {
        image->raycastTarget = true;
        videoIcon->AddComponent<ControlId>().id = "trash-video";
    } else {
        engine::Log::Error("Game scene: no trash video icon to ask for the trash video");
    }
    engine::GameObject* bomb = e.Find("BombButton");
    if (!bomb) {
        engine::Log::Error("Game scene: no bomb control to ask for the bomb video");
        return;
    }
    // A second name for the same control: a clear face over it.
    engine::GameObject& face = e.CreateObject("BombVideo", bomb);
    face.transform().Stretch();
    face.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    face.AddComponent<ControlId>().id = "bomb-video";
}

void BuildShareButtons(engine::Engine& e, GameSceneParts& parts, Plus::ShareManager& share) {
    engine::GameObject* panel = parts.canvas->FindChild("GameOverPanel");
    engine::GameObject* window = panel ? panel->FindChild("GameOverWindow") : nullptr;
    if (!window) {
        engine::Log::Error("Game scene: no game-over window for the share buttons");
        return;
    }
    // One row: the picture's round button, then the invitation.
    ui::RoundButton(e, *window, "ShareImageButton", "share-image", "icon_share", {-255, -110}, 130,
                    ui::kSecondaryFace, ui::kPrimary,
                    ui::Call(share, &Plus::ShareManager::ShareImg));
    ui::TextButton(e, *window, "ShareTextButton", "share-text", "TxtInvite", {65, -110}, {480, 130},
                   ui::Call(share, &Plus::ShareManager::ShareString), ui::Style::Secondary);

    // What a share did, over the row for a moment, where no share sheet of the system's own
    // shows it: the picture saved as a file (downloaded, in a browser), the text copied.
    engine::GameObject& notice = e.CreateObject("ShareNotice", window);
    layout::PlaceCentred(notice.transform(), {0, -110}, {640, 110});
    auto& pill = notice.AddComponent<engine::Image>();
    pill.color = {0.09f, 0.08f, 0.24f, 0.94f};
    pill.cornerRadius = 55;
    pill.raycastTarget = false;
    engine::Text& label =
        ui::Label(e, notice, "ShareNoticeText", TextKeys::TxtCopied, {0, 0}, {580, 90}, 44);
    label.bold = true;
    label.color = ui::kWhite;
    label.wrap = false;
    auto& passing = notice.AddComponent<PassingNotice>();
    passing.text = label.GetComponent<engine::LocalizedText>();
    notice.SetActive(false);
    engine::Ref<PassingNotice> shown = &passing;
    share.onShared = [shown](engine::ShareOutcome outcome) {
        if (!shown)
            return;
        if (outcome == engine::ShareOutcome::Saved)
            shown->Show(TextKeys::TxtPictureSaved);
        else if (outcome == engine::ShareOutcome::Copied)
            shown->Show(TextKeys::TxtCopied);
    };
}

}  // namespace

void BuildServices(engine::Engine& e, GameSceneParts& parts) {
    const engine::Settings& settings = engine::Settings::Game();
    namespace key = engine::setting;

    engine::GameObject& ads = e.CreateObject("Ads");
    ads.AddComponent<Plus::BAD>();
    auto& rad = ads.AddComponent<Plus::RAD>();
    rad.adUnitIdHigh = settings.Get(key::kAdUnitIdHigh);
    rad.adUnitIdMiddle = settings.Get(key::kAdUnitIdMiddle);
    rad.adUnitIdAll = settings.Get(key::kAdUnitIdAll);

    e.CreateObject("Analytics").AddComponent<Plus::AnalyticsManager>();
    e.CreateObject("Notification").AddComponent<Plus::Notification>();

    auto& share = e.CreateObject("ShareManager").AddComponent<Plus::ShareManager>();
    share.Gurl = settings.Get(key::kGooglePlayUrl);
    share.GAppID = settings.Get(key::kAndroidPackage);
    share.Aurl = settings.Get(key::kAppStoreUrl);
    share.AAppID = settings.Get(key::kAppStoreId);
    share.WebUrl = settings.Get(key::kWebGameUrl);
    BuildShareButtons(e, parts, share);

    parts.canvas->AddComponent<Plus::CanvasFit>();

    // The strip along the bottom edge keeps clear of the home indicator of tall screens; on
    // other screens it stays at its scene size of nothing. It reserves the room and shows
    // nothing itself: the backdrop runs on under it, so it never reads as a black bar.
    engine::GameObject& strip = e.CreateObject("BottomStrip", parts.canvas);
    strip.transform().PlaceAt({0.5f, 0}, {0, 0});
    auto& stripImage = strip.AddComponent<engine::Image>();
    stripImage.color = {0, 0, 0, 0};
    stripImage.raycastTarget = false;
    strip.AddComponent<Plus::BADSize>();
    strip.SetSiblingIndex(1);  // over the backdrop, under the board, the tools and the panels

    TagVideoRequests(e);
}

void TagAdCard(engine::GameObject& card) {
    card.AddComponent<PanelId>().id = "ad";
    for (auto [name, id] : {std::pair{engine::CardNames::kAdSkip, "ad-skip"},
                            std::pair{engine::CardNames::kAdClose, "ad-close"}}) {
        if (engine::GameObject* control = card.FindChild(name))
            control->AddComponent<ControlId>().id = id;
    }
}

}  // namespace Velmora::Tessaly
