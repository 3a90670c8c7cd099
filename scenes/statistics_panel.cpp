// The statistics panel, and the game-over panel's record of the game: "New best!", the highest
// level, the merges and the longest chain, and the way to look at the final board.
#include <string_view>

#include "core/sim_tags.h"
#include "flow/game_over.h"
#include "flow/stats_panel.h"
#include "flow/text_keys.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

// Builds the statistics popup, and adds the record of a finished game to a game-over window that
// already exists. Both functions create value labels holding a placeholder "0" and store
// references to them in StatsPanel or GameOver, whose methods the buttons call.
// BuildGameOverRecord looks up the panel, its window and its GameOver component by way of the
// canvas, so these have to be built first. Parts that show only at times, such as the reset
// question and the new-best line, start inactive.
void BuildStatsPanel(engine::Engine& e, GameSceneParts& parts) {
    constexpr engine::Vec2 kWindow{900, 1500};
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "StatsPanel", "stats", 960, kWindow);
    // The keeper counts the time played, so it sits on an object that is always on.
    StatsPanel& stats = e.CreateObject("Statistics").AddComponent<StatsPanel>();
    stats.UI = p.root;
    engine::GameObject& w = *p.window;

    ui::Title(e, w, "StatsTitle", TextKeys::TxtStats, {0, 630}, 600);
    ui::CloseButton(e, w, "StatsClose", "stats-close", kWindow,
                    ui::Call(stats, &StatsPanel::UIHide));

    // The order is a contract with StatsPanel: caption i stands beside stats.values[i], so moving
    // an entry here without moving its figure there would put a number under the wrong name.
    constexpr std::string_view kCaptions[StatsPanel::kFigureCount] = {
        TextKeys::TxtGamesPlayed,  TextKeys::TxtBestScore,    TextKeys::TxtAverageScore,
        TextKeys::TxtHighestLevel, TextKeys::TxtMerges,       TextKeys::TxtLongestChain,
        TextKeys::TxtBombsUsed,    TextKeys::TxtPowerupsUsed, TextKeys::TxtTimePlayed,
    };
    for (int i = 0; i < StatsPanel::kFigureCount; ++i) {
        // Rows step down by 105 from 470, so the ninth sits at -370. In each row the caption's box
        // ends at x 140, just where the value's box begins.
        float y = 470 - i * 105.0f;
        engine::Text& caption = ui::Label(e, w, "StatsCaption" + std::to_string(i), kCaptions[i],
                                          {-120, y}, {520, 90}, 42);
        caption.alignment = engine::TextAlign::Left;
        caption.wrap = false;
        caption.color = ui::kInkSoft;
        engine::Text& value =
            ui::PlainLabel(e, w, "StatsValue" + std::to_string(i), "0", {270, y}, {260, 90}, 48);
        value.alignment = engine::TextAlign::Right;
        value.bold = true;
        stats.values[i] = &value;
    }

    ui::TextButton(e, w, "StatsReset", "stats-reset", TextKeys::BtnResetStats, {0, -540},
                   {640, 120}, ui::Call(stats, &StatsPanel::AskReset), ui::Style::Muted);
    // The question covers the reset control while it shows.
    engine::GameObject& confirm = e.CreateObject("StatsResetQuestion", &w);
    // Reaches from -725 to -395, around the reset control's -600 to -480. Being created after that
    // control, it is the later sibling and draws over it.
    layout::PlaceCentred(confirm.transform(), {0, -560}, {860, 330});
    confirm.AddComponent<engine::Image>().sprite = "panel";
    ui::Label(e, confirm, "StatsResetAsk", TextKeys::TxtResetStatsAsk, {0, 80}, {800, 130}, 40);
    ui::TextButton(e, confirm, "StatsResetConfirm", "stats-reset-confirm",
                   TextKeys::BtnResetConfirm, {0, -70}, {560, 120},
                   ui::Call(stats, &StatsPanel::ConfirmReset), ui::Style::Primary);
    confirm.SetActive(false);
    stats.confirmReset = &confirm;
    p.root->SetActive(false);
}

void BuildGameOverRecord(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject* root = parts.canvas->FindChild("GameOverPanel");
    engine::GameObject* window = root ? root->FindChild("GameOverWindow") : nullptr;
    GameOver* gameOver = root ? root->GetComponent<GameOver>() : nullptr;
    // Checked before anything is created, so a failed lookup leaves the panel as it was, with none
    // of the record's fields set.
    if (!window || !gameOver) {
        engine::Log::Error("Game scene: no game-over window for the game's record");
        return;
    }
    gameOver->window = window;
    engine::Text& best =
        ui::Label(e, *window, "GameOverNewBest", TextKeys::TxtNewBest, {0, 565}, {700, 80}, 56);
    best.bold = true;
    best.color = engine::Color::Hex(0xe0a100);
    gameOver->newBest = &best.gameObject();
    best.gameObject().SetActive(false);
    // The best it beat, below it: "Previous best: 880".
    engine::Text& previous = ui::Label(e, *window, "GameOverPreviousBest",
                                       TextKeys::TxtPreviousBest, {0, 500}, {700, 56}, 36);
    previous.color = ui::kInkSoft;
    previous.wrap = false;
    // Keeps the localized component where newBest and toolsNote keep the whole object, since this
    // line has a score to fit into its translated text.
    gameOver->previousBest = previous.GetComponent<engine::LocalizedText>();
    previous.gameObject().SetActive(false);
    // Why a waiting bomb or power-up did not help: each needs an empty tile.
    engine::Text& note = ui::Label(e, *window, "GameOverToolsNote", TextKeys::TxtToolsNeedRoom,
                                   {0, 40}, {760, 100}, 34);
    note.color = ui::kInkSoft;
    gameOver->toolsNote = &note.gameObject();
    note.gameObject().SetActive(false);

    const std::string_view captions[] = {TextKeys::TxtHighestLevel, TextKeys::TxtMerges,
                                         TextKeys::TxtLongestChain};
    // Pointers to the three separate fields let one loop fill them; the order has to match
    // captions above.
    engine::Ref<engine::Text>* values[] = {&gameOver->levelValue, &gameOver->mergesValue,
                                           &gameOver->chainValue};
    for (int i = 0; i < 3; ++i) {
        // Gives -270, 0 and 270, so the boxes of 260 stand with gaps of 10 between them.
        float x = (i - 1) * 270.0f;
        engine::Text& caption = ui::Label(e, *window, "GameOverRecordCaption" + std::to_string(i),
                                          captions[i], {x, -425}, {260, 90}, 32);
        caption.color = ui::kInkSoft;
        engine::Text& value = ui::PlainLabel(e, *window, "GameOverRecordValue" + std::to_string(i),
                                             "0", {x, -505}, {260, 70}, 54);
        value.bold = true;
        *values[i] = &value;
    }
    ui::TextButton(e, *window, "GameOverLook", "gameover-look", TextKeys::BtnLookBoard, {0, -610},
                   {520, 90}, ui::Call(*gameOver, &GameOver::LookAtBoard), ui::Style::Secondary);

    // While the window is aside, a tap anywhere brings it back.
    engine::GameObject& back =
        ui::IconButton(e, *root, "GameOverBackFromBoard", "gameover-back", "", {0, 0},
                       layout::kCanvasSize, ui::Call(*gameOver, &GameOver::BackToPanel));
    // Replaces the fixed canvas size given above, so the cover follows the root when the canvas
    // grows taller. It is a child of the root, not of the window, and so does not depend on the
    // window being shown.
    back.transform().Stretch();
    // Fully transparent but still present, so the board shows through while the image can take the
    // tap.
    back.GetComponent<engine::Image>()->color = {1, 1, 1, 0};
    // Starts off, as it would otherwise lie over the window and take the taps meant for its
    // buttons.
    back.SetActive(false);
    gameOver->backFromBoard = &back;
}

}  // namespace Velmora::Tessaly
