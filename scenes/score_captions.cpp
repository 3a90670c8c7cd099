// The captions of the score lines: "Best" beside the best score in its badge, "Score" above the
// running score. The badge shows from the first game on: while the best-score line is empty (no
// game has scored yet, the store holds 0) a "0" stands in for it, so the player sees what there is
// to beat.
#include "flow/text_keys.h"
#include "flow/ui_manager.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildScoreCaptions(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject* bar = parts.canvas->FindChild("TopBar");
    engine::GameObject* badge = bar ? bar->FindChild("BestBadge") : nullptr;
    if (!badge) {
        engine::Log::Error("Game scene: the top bar has no badge for the best score");
        return;
    }
    engine::Text& best =
        ui::Label(e, *badge, "TxtBestCaption", TextKeys::TxtBest, {-84, 0}, {152, 60}, 36);
    best.alignment = engine::TextAlign::Right;
    best.color = ui::kGold;
    best.wrap = false;

    engine::Text& score =
        ui::Label(e, *bar, "TxtScoreCaption", TextKeys::TxtScore, {0, 0}, {400, 56}, 38);
    layout::PlaceFromTop(score.transform(), layout::kScoreCaptionCentre, {400, 56});
    score.color = {1, 1, 1, 0.75f};

    engine::GameObject* top = badge->FindChild("TopScoreText");
    if (!top || !parts.ui->TopScoreText)
        return;
    engine::Text& zero = ui::PlainLabel(e, *badge, "BestZeroText", "0", {0, 0}, {0, 0},
                                        parts.ui->TopScoreText->fontSize);
    zero.transform().PlaceAt({0.5f, 0.5f}, top->transform().size(),
                             top->transform().anchoredPosition);
    zero.bold = true;
    zero.alignment = engine::TextAlign::Left;
    zero.color = ui::kWhite;
    auto& show = bar->AddComponent<ShowWhileFilled>();
    show.watched = parts.ui->TopScoreText;
    show.shown = {&zero};
    show.whileEmpty = true;
}

}  // namespace Velmora::Tessaly
