/*
 * Connects the game's events to the widgets of the game scene and carries out the player's ways
 * out of it. Awake subscribes to score, deal, turn and end-of-game events, so the game logic needs
 * no reference to this class; Start then sets the widgets to their opening state. Leaving and
 * reloading both settle the game in progress before the score is reset and the next scene is asked
 * for. Most widget references are checked before use, so a scene may lack some of them.
 */
#include "flow/ui_manager.h"

#include "core/game_events.h"
#include "core/game_stats.h"
#include "core/store_keys.h"
#include "flow/game_keeper.h"
#include "flow/game_over.h"
#include "flow/interface_sound.h"
#include "flow/setting.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/system_services.h"
#include "services/rate_us_mangaer.h"

namespace Velmora::Tessaly {

// Cuts the digits into a leading group of one to three and then full groups of three, and puts the
// sign back last so that it never counts as a digit. With 1234567 there are 7 digits, the lead is
// 1, and the result is "1", then ",234", then ",567".
std::string FormatGroupedNumber(long long score, const std::string& separator) {
    bool negative = score < 0;
    // Through unsigned, so the most negative score keeps its digits.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(score)
                                            : static_cast<unsigned long long>(score);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int lead = static_cast<int>(digits.size() % 3);
    // A length that divides by three would give an empty lead and a separator in front: 123456
    // must start with "123", not with ",123".
    if (lead == 0)
        lead = 3;
    out.append(digits, 0, static_cast<size_t>(lead));
    for (size_t i = static_cast<size_t>(lead); i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

void UIManager::Awake() {
    engine::Publish(*this);
    Subscribe<GameEvents::ScoreChanged>(
        [this](const GameEvents::ScoreChanged& changed) { SetScore(changed.score); });
    Subscribe<GameEvents::GameEnded>([this](const GameEvents::GameEnded&) { ShowGameOverPanel(); });
    Subscribe<GameEvents::PieceDealt>([this](const GameEvents::PieceDealt& dealt) {
        if (!dealt.pair) {
            ShowOneBox();
            return;
        }
        // The holder keeps the turn of the last pair, since RotateBoxes adds to it; without the
        // reset a new pair would be shown over boxes that are still turned.
        ShowTwoBoxes();
        ResetBoxes();
    });
    Subscribe<GameEvents::PairTurned>([this](const GameEvents::PairTurned&) { RotateBoxes(); });
}

void UIManager::SetScore(int score) {
    if (!scoreText)
        return;
    engine::SystemServices* system = engine().services().system;
    // Without system services the comma stands in, so the score is still shown.
    std::string separator = system ? system->NumberGroupSeparator() : ",";
    scoreText->text = FormatGroupedNumber(score, separator);
}

void UIManager::Start() {
    SetTopScore();
    if (scoreText)
        scoreText->text = "0";
    if (Setting* setting = engine::Instance<Setting>())
        setting->UIHide();
    HideGameOverPanel();
}

void UIManager::SetTopScore() {
    if (!TopScoreText)
        return;
    int top = engine::PlayerPrefs().GetInt(StoreKeys::TopScore, 0);
    // No best yet shows nothing (a best below 0 is none either: no game scores less than 0).
    TopScoreText->text = top <= 0 ? std::string() : std::to_string(top);
}

void UIManager::ShowOneBox() {
    if (boxHolder)
        boxHolder->SetActive(false);
    if (centerBox)
        centerBox->gameObject().SetActive(true);
}

void UIManager::ShowTwoBoxes() {
    if (boxHolder)
        boxHolder->SetActive(true);
    if (centerBox)
        centerBox->gameObject().SetActive(false);
}

void UIManager::RotateBoxes() {
    if (boxHolder)
        boxHolder->transform().Rotate(-90);
}

void UIManager::ResetBoxes() {
    if (boxHolder)
        boxHolder->transform().SetLocalEulerAngles({0, 0, 0});
}

void UIManager::ShowInGameOptionsMenu() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (Setting* setting = engine::Instance<Setting>())
        setting->UIShow();
    else
        engine::Log::Error("UIManager: the scene has no settings panel");
}

void UIManager::HideInGameOptionsMenu() {
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (Setting* setting = engine::Instance<Setting>())
        setting->UIHide();
}

void UIManager::BackToMainMenu() {
    // Hold has to run before ResetPlayerScore, or the kept game would be taken with a score of 0.
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    // The game in progress is kept for the next visit; the score reset below is not part of it.
    if (GameKeeper* keeper = engine::Instance<GameKeeper>())
        keeper->Hold();
    GameStats::Instance().ResetPlayerScore();
    engine().LoadScene("MainMenu");
}

void UIManager::Reload() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    // A reload ends the game in progress: its best score is recorded first, as a restart does,
    // and the new scene starts a new game rather than resume it.
    engine::Prefs& prefs = engine::PlayerPrefs();
    // Read before ResetPlayerScore below, which clears it. Only a higher score is written: with a
    // best of 500, a score of 500 leaves the store alone and 501 replaces it.
    int score = GameStats::Instance().playerScore;
    if (score > prefs.GetInt(StoreKeys::TopScore, 0)) {
        prefs.SetInt(StoreKeys::TopScore, score);
        prefs.Save();
    }
    if (GameKeeper* keeper = engine::Instance<GameKeeper>())
        keeper->Forget();
    GameStats::Instance().ResetPlayerScore();
    engine().LoadScene("GameScene");
    if (Plus::RateUsMangaer* rate = engine::Instance<Plus::RateUsMangaer>())
        rate->RateUIAutoShow();
}

void UIManager::ShowGameOverPanel() {
    GameOver* over = engine::Instance<GameOver>();
    if (!over) {
        engine::Log::Error("UIManager: the scene has no GameOver panel");
        return;
    }
    over->UIShow();
}

void UIManager::HideGameOverPanel() {
    if (GameOver* over = engine::Instance<GameOver>())
        over->UIHide();
}

}  // namespace Velmora::Tessaly
