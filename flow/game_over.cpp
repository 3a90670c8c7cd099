#include "flow/game_over.h"

#include "board/game_board.h"
#include "core/game_stats.h"
#include "core/motion.h"
#include "core/store_keys.h"
#include "flow/interface_sound.h"
#include "flow/stats_panel.h"
#include "flow/ui_manager.h"
#include "flow/window_anime_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/service_error.h"
#include "platform/tween.h"
#include "services/rate_us_mangaer.h"

namespace Velmora::Tessaly {

void GameOver::Awake() {
    engine::Publish(*this);
}

void GameOver::UIShow() {
    if (GameOverUI)
        GameOverUI->SetActive(true);
    gameIsOver = true;
    if (auto* anime = GetComponent<WindowAnimeManager>())
        anime->ShowWindowAnime();
    GameIsOver();
}

void GameOver::LookAtBoard() {
    if (!gameIsOver || lookingAtBoard)
        return;
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    lookingAtBoard = true;
    const float duration = ReducedMotion() ? 0 : 0.35f;
    if (window)
        engine::Tweens::MoveAnchoredX(window->transform(), kAsideX, duration);
    if (auto* anime = GetComponent<WindowAnimeManager>(); anime && anime->MainUIBG)
        engine::Tweens::FadeColor(*anime->MainUIBG, {0, 0, 0, 0}, ReducedMotion() ? 0.15f : 0.35f);
    if (backFromBoard)
        backFromBoard->SetActive(true);
}

void GameOver::BackToPanel() {
    if (!lookingAtBoard)
        return;
    lookingAtBoard = false;
    if (backFromBoard)
        backFromBoard->SetActive(false);
    const bool still = ReducedMotion();
    if (window)
        engine::Tweens::MoveAnchoredX(window->transform(), 0, still ? 0 : 0.35f);
    if (auto* anime = GetComponent<WindowAnimeManager>(); anime && anime->MainUIBG)
        engine::Tweens::FadeColor(*anime->MainUIBG, {0, 0, 0, 0.5f}, still ? 0.15f : 0.35f);
}

void GameOver::UIHide() {
    lookingAtBoard = false;
    if (backFromBoard)
        backFromBoard->SetActive(false);
    if (auto* anime = GetComponent<WindowAnimeManager>())
        anime->HideWindowAnime();
    if (playerScore)
        playerScore->text = "Please wait...";
}

// A bomb in stock or a power-up in its tile: the board had no empty tile left for either.
static bool ToolsLeftWaiting() {
    ExtraManager* extra = engine::Instance<ExtraManager>();
    GeneratePieces* generator = engine::Instance<GeneratePieces>();
    const bool bomb = extra && extra->bombNum > 0;
    const bool powerup =
        generator && generator->powerupTile && generator->powerupTile->childCount() > 0;
    return bomb || powerup;
}

void GameOver::GameIsOver(bool byRestart) {
    GameStats& stats = GameStats::Instance();
    engine::Log::Info(stats.PrintGameStats());
    score = stats.playerScore;
    engine::Prefs& prefs = engine::PlayerPrefs();
    const int before = prefs.GetInt(StoreKeys::TopScore, 0);
    const bool beaten = score > before;
    if (beaten) {
        prefs.SetInt(StoreKeys::TopScore, score);
        prefs.Save();
    }
    if (playerScore)
        playerScore->text = std::to_string(score);
    if (newBest)
        newBest->SetActive(beaten);
    if (previousBest) {
        previousBest->gameObject().SetActive(beaten);
        previousBest->arg = std::to_string(before);
        previousBest->Refresh();
    }
    if (toolsNote)
        toolsNote->SetActive(!byRestart && ToolsLeftWaiting());
    const GameStats::GameRecord record = stats.record;
    if (levelValue)
        levelValue->text = std::to_string(HighestLevelOfTheGame());
    if (mergesValue)
        mergesValue->text = std::to_string(record.merges);
    if (chainValue)
        chainValue->text = std::to_string(record.longestChain);
    if (StatsPanel* panel = engine::Instance<StatsPanel>()) {
        if (byRestart)
            panel->GameRestarted(score);
        else
            panel->GameEnded(score);
    } else
        stats.ResetRecord();
    if (UIManager* ui = engine::Instance<UIManager>())
        ui->SetTopScore();
    NewEvent();
}

void GameOver::NewEvent() {
    engine::AnalyticsService* analytics = engine().services().analytics;
    if (!analytics) {
        engine::Log::Error(kAnalyticsFailure);
        return;
    }
    try {
        int n = engine::PlayerPrefs().GetInt(StoreKeys::Startstimes, 0);
        std::string name = "Start" + std::to_string(n);
        Startstimes += 1;
        analytics->LogEvent(name, name, 1.0);
        engine::PlayerPrefs().SetInt(StoreKeys::Startstimes, Startstimes);
    } catch (const engine::ServiceError&) {
        engine::Log::Error(kAnalyticsFailure);
    }
}

void GameOver::Restart() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);

    // A player expects a new game to start with an empty trash and no bomb: the gauge and the
    // bomb display follow the counters, and a bomb still waiting in its holder goes, so that it
    // cannot be dropped on the new board against an empty stock.
    if (ExtraManager* tools = engine::Instance<ExtraManager>()) {
        tools->trashNum = 0;
        tools->bombNum = 0;
        tools->SetSlider(0);
        tools->SetBomb(0);
        if (tools->holder)
            for (const auto& bomb : tools->holder->children())
                engine().Destroy(bomb.get());
    }

    GameStats::Instance().playerScore = 0;
    if (UIManager* ui = engine::Instance<UIManager>())
        ui->SetScore(0);

    // A restart from the settings can come in the middle of a cascade. The old game's passes,
    // slides and top-level clearing must not go on into the new one (crediting its points,
    // clearing its pieces, earning it a bomb), so they end here.
    if (GameBoard* board = engine::Instance<GameBoard>())
        board->StopCascade();

    engine::GameObject* canvas = engine().Find("Canvas");
    engine::GameObject* background = canvas ? canvas->FindChild("BackgroundPanel") : nullptr;
    engine::GameObject* panel = background ? background->FindChild("GameBoardPanel") : nullptr;
    if (panel) {
        // Everything a tile holds goes: its piece, pieces still sliding onto it in a merge, and
        // its puffs and stars. (Taking only the first child would leave the piece when a puff
        // or a sliding piece came first.)
        for (int i = 0; i < panel->childCount(); ++i)
            for (const auto& held : panel->GetChild(i)->children())
                engine().Destroy(held.get());
    } else {
        engine::Log::Error("GameOver: no Canvas/BackgroundPanel/GameBoardPanel to clear");
    }

    if (GameBoard* board = engine::Instance<GameBoard>())
        board->highestMergeLevelAchieved = 1;
    if (GeneratePieces* generator = engine::Instance<GeneratePieces>())
        generator->Reset();
    // Nothing is on offer while a merge runs; the restart goes on all the same.
    if (ExtraManager* tools = engine::Instance<ExtraManager>())
        tools->KillOneBox();

    gameIsOver = false;
    if (Plus::RateUsMangaer* rate = engine::Instance<Plus::RateUsMangaer>())
        rate->RateUIAutoShow();
    UIHide();
}

}  // namespace Velmora::Tessaly
