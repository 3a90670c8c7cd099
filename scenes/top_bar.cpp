// The top bar: the best score in its badge above the running score. The bar keeps to the top
// edge of the screen.
#include "flow/ui_manager.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildTopBar(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& bar = e.CreateObject("TopBar", parts.canvas);
    bar.transform().Stretch();

    // The badge of the best score: a crown, the caption (added with the other captions) and the
    // value; the badge shows only while there is a best score.
    engine::GameObject& badge = e.CreateObject("BestBadge", &bar);
    layout::PlaceFromTop(badge.transform(), layout::kBestCentre, {460, 84});
    auto& pill = badge.AddComponent<engine::Image>();
    pill.color = {0.05f, 0.03f, 0.2f, 0.35f};
    pill.cornerRadius = 42;
    pill.raycastTarget = false;

    engine::GameObject& crown = e.CreateObject("BestCrown", &badge);
    layout::PlaceCentred(crown.transform(), {-196, 2}, {52, 52});
    auto& crownImage = crown.AddComponent<engine::Image>();
    crownImage.sprite = "icon_crown";
    crownImage.color = ui::kGold;
    crownImage.raycastTarget = false;

    engine::GameObject& top = e.CreateObject("TopScoreText", &badge);
    layout::PlaceCentred(top.transform(), {110, 0}, {204, 64});
    auto& topText = top.AddComponent<engine::Text>();
    topText.fontSize = 44;
    topText.bold = true;
    topText.alignment = engine::TextAlign::Left;
    topText.color = ui::kWhite;

    engine::GameObject& score = e.CreateObject("ScoreText", &bar);
    layout::PlaceFromTop(score.transform(), layout::kScoreCentre, {640, 150});
    auto& scoreText = score.AddComponent<engine::Text>();
    scoreText.text = "0";
    scoreText.fontSize = 124;
    scoreText.bold = true;
    // One line, shrunk rather than broken where the column beside the board is narrow.
    scoreText.wrap = false;

    parts.ui->scoreText = &scoreText;
    parts.ui->TopScoreText = &topText;
}

}  // namespace Velmora::Tessaly
