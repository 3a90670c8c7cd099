// The interface areas of the game flow: score captions, the options button, the settings,
// language and rate panels, the game-over panel's controls, and the main menu scene.
#pragma once

#include "platform/engine.h"
#include "scenes/game_scene_parts.h"

namespace Velmora::Tessaly {

class Setting;

// "Score" and "Best" captions by the score lines of the top bar.
void BuildScoreCaptions(engine::Engine& e, GameSceneParts& parts);
// The options button in the top bar (opens the settings panel).
void BuildOptionsButton(engine::Engine& e, GameSceneParts& parts);
// The settings panel ("SettingsPanel", with Setting), closed at start.
void BuildSettingsPanel(engine::Engine& e, GameSceneParts& parts);
// The accessibility panel ("AccessPanel", with AccessPanel), closed at start.
void BuildAccessPanel(engine::Engine& e, GameSceneParts& parts);
// Its entry in the settings panel's window (of windowSize): the control "access".
void BuildAccessEntry(engine::Engine& e, engine::GameObject& settingsWindow,
                      engine::Vec2 windowSize, Setting& setting);
// The language panel ("LanguagePanel", with TransManager) under canvas: one language button per
// language that has texts. Closed at start; restores or picks the language when it starts.
void BuildLanguagePanel(engine::Engine& e, engine::GameObject& canvas);
// The rate panel ("RatePanel", with RateUsMangaer and its window motion), closed at start.
void BuildRatePanel(engine::Engine& e, GameSceneParts& parts);
// The game-over panel's backdrop, window motion, title, caption and restart control, added to the
// panel BuildGameOverPanel made.
void BuildGameOverControls(engine::Engine& e, GameSceneParts& parts);
// The statistics panel ("StatsPanel", with StatsPanel), closed at start.
void BuildStatsPanel(engine::Engine& e, GameSceneParts& parts);
// The game-over panel's record of the game, "New best!" and the look at the final board.
void BuildGameOverRecord(engine::Engine& e, GameSceneParts& parts);
// The first-game hints' bubble ("Hints", with Hints and ToolPulse); the bubble hides at start.
void BuildHintBubble(engine::Engine& e, GameSceneParts& parts);
// The "MainMenu" scene: title, help, the play button, the language panel and the audio component.
void BuildMainMenu(engine::Engine& e);
// "How to play": the rules screen's panel, hidden until opened (settings, main menu).
void BuildRulesPanel(engine::Engine& e, engine::GameObject& canvas);

// Names the local review card's controls and panel for the simulator; the program hands it to
// the review service (LocalReviewService::onCardShown).
void TagReviewCard(engine::GameObject& card);

}  // namespace Velmora::Tessaly
