// The game's own rate panel: rate in the store's review, open the store page, later, or never.
#include "flow/text_keys.h"
#include "flow/window_anime_manager.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"
#include "services/rate_us_mangaer.h"

namespace Velmora::Tessaly {

void BuildRatePanel(engine::Engine& e, GameSceneParts& parts) {
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "RatePanel", "rate", 980, {880, 1080});
    auto& rate = p.root->AddComponent<Plus::RateUsMangaer>();
    auto& anime = p.root->AddComponent<WindowAnimeManager>();
    anime.MainUI = p.root;
    anime.MainUIBG = p.backdrop;
    anime.WindowUI = p.window;
    p.backdrop->color = {0, 0, 0, 0};
    rate.RateUI = p.root;
    engine::GameObject& w = *p.window;

    ui::Label(e, w, "RateTitle", TextKeys::TxtRateUs, {0, 430}, {760, 100}, 68).bold = true;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& star = e.CreateObject("RateStar" + std::to_string(i + 1), &w);
        layout::PlaceCentred(star.transform(), {(i - 2) * 130.0f, 290}, {110, 110});
        auto& image = star.AddComponent<engine::Image>();
        image.sprite = "star";
        image.color = engine::Color::Hex(0xffc629);
        image.raycastTarget = false;
    }
    ui::Label(e, w, "RateMessage", TextKeys::TxtRateus, {0, 130}, {780, 170}, 42);

    ui::TextButton(e, w, "RateReviewButton", "rate-review", TextKeys::BtnNow, {0, -60}, {640, 120},
                   ui::Call(rate, &Plus::RateUsMangaer::OpenReview));
    ui::TextButton(e, w, "RateStoreButton", "rate-store", TextKeys::TxtOpenLink, {0, -200},
                   {640, 120}, ui::Call(rate, &Plus::RateUsMangaer::OpenUrl));
    ui::TextButton(e, w, "RateLaterButton", "rate-later", TextKeys::BtnLater, {-170, -360},
                   {330, 120}, ui::Call(rate, &Plus::RateUsMangaer::RateUIHide));
    engine::GameObject& never =
        ui::TextButton(e, w, "NeverButton", "never", TextKeys::BtnNever, {170, -360}, {330, 120},
                       ui::Call(rate, &Plus::RateUsMangaer::NeverShow));
    never.GetComponent<engine::Image>()->color = engine::Color::Hex(0x9aa0ad);
    rate.NeverBtn = &never;
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
