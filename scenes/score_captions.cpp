// The captions of the score lines: "Best" beside the best score in its badge, "Score" above the
// running score. The badge and its caption show only while there is a best score: the best-score
// line stays empty until the first game that scores ends.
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

    auto& show = bar->AddComponent<ShowWhileFilled>();
    show.watched = parts.ui->TopScoreText;
    show.shown = {badge->GetComponent<engine::Image>(), &best};
    if (engine::GameObject* crown = badge->FindChild("BestCrown"))
        show.shown.push_back(crown->GetComponent<engine::Image>());
}

}  // namespace Velmora::Tessaly
