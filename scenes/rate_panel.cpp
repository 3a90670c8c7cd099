// The game's own rate panel: rate in the store's review, open the store page, later, or never.
#include "flow/text_keys.h"
#include "flow/window_anime_manager.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"
#include "services/rate_us_mangaer.h"

namespace Velmora::Tessaly {

// Builds the panel under the canvas and leaves it inactive. MakePopup supplies root, backdrop and
// window; RateUsMangaer and WindowAnimeManager sit on the root and are pointed at those parts, and
// the buttons call into RateUsMangaer. parts.canvas must be set beforehand.
void BuildRatePanel(engine::Engine& e, GameSceneParts& parts) {
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "RatePanel", "rate", 980, {880, 980});
    auto& rate = p.root->AddComponent<Plus::RateUsMangaer>();
    auto& anime = p.root->AddComponent<WindowAnimeManager>();
    anime.MainUI = p.root;
    anime.MainUIBG = p.backdrop;
    anime.WindowUI = p.window;
    // Replaces the dim colour MakePopup gave the backdrop with a fully transparent one. The image
    // itself stays, and anime holds it as MainUIBG.
    p.backdrop->color = {0, 0, 0, 0};
    rate.RateUI = p.root;
    engine::GameObject& w = *p.window;

    ui::Title(e, w, "RateTitle", TextKeys::TxtRateUs, {0, 375}, 760);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& star = e.CreateObject("RateStar" + std::to_string(i + 1), &w);
        // The offset counts from the middle star: i = 0 gives -260, i = 2 gives 0 and i = 4 gives
        // 260. At a pitch of 130 and a width of 116, neighbours stay 14 apart.
        layout::PlaceCentred(star.transform(), {(i - 2) * 130.0f, 242}, {116, 116});
        auto& image = star.AddComponent<engine::Image>();
        image.sprite = "star";
        image.color = engine::Color::Hex(0xffc629);  // gold, as the review card's lit stars
        image.raycastTarget = false;
    }
    ui::Label(e, w, "RateMessage", TextKeys::TxtRateus, {0, 92}, {780, 150}, 42).color =
        ui::kInkSoft;

    constexpr engine::Vec2 kWide{680, 124};
    ui::TextButton(e, w, "RateReviewButton", "rate-review", TextKeys::BtnNow, {0, -72}, kWide,
                   ui::Call(rate, &Plus::RateUsMangaer::OpenReview));
    ui::TextButton(e, w, "RateStoreButton", "rate-store", TextKeys::TxtOpenLink, {0, -212}, kWide,
                   ui::Call(rate, &Plus::RateUsMangaer::OpenUrl), ui::Style::Secondary);
    // Later and never side by side; later stands alone in the middle while never is hidden.
    engine::GameObject& row = e.CreateObject("RateChoices", &w);
    // The width is exactly two buttons and one gap, 360 + 30 + 360 = 750, so a wider button or gap
    // needs a wider row.
    layout::PlaceCentred(row.transform(), {0, -370}, {750, 120});
    row.AddComponent<RowLayout>().spacing = 30;
    ui::TextButton(e, row, "RateLaterButton", "rate-later", TextKeys::BtnLater, {0, 0}, {360, 120},
                   ui::Call(rate, &Plus::RateUsMangaer::RateUIHide), ui::Style::Secondary);
    engine::GameObject& never =
        ui::TextButton(e, row, "NeverButton", "never", TextKeys::BtnNever, {0, 0}, {360, 120},
                       ui::Call(rate, &Plus::RateUsMangaer::NeverShow), ui::Style::Muted);
    rate.NeverBtn = &never;
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
