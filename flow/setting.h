// The settings panel (the in-game options menu): music and sound switches, and the ways to the
// rate prompt, the language panel, the maker's pages and a restart.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

// Sits on the settings panel. "Music" and "Sound" hold 1 (on) or 0 (off); nothing applies them
// at start: they only choose the switch faces until a switch is used.
class Setting final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> musicOn, musicOff;
    engine::Ref<engine::GameObject> soundEffectsOn, soundEffectsOff;
    // Root of the settings panel.
    engine::Ref<engine::GameObject> UI;
    // Music volume while the sound effects are on.
    float lowVolume = 0.3f;

    // Publishes this component: engine::Instance<Setting>().
    void Awake() override;

    // Opens the panel and shows both switch faces for the stored values.
    void UIShow();
    // Closes the panel; no sound.
    void UIHide();
    // Stored 1 shows the "on" face, 0 the "off" face; any other value leaves both faces alone.
    void SetMusicBtn();
    void SetSoundBtn();
    // Toggles the music channel and stores the new state; the music plays at lowVolume while the
    // sound effects are on, else at full volume.
    void TurnMusic();
    // Toggles the effects channel and stores the new state, adjusting the music volume while
    // the music is on.
    void TurnSound();
    // Open the maker's web, Facebook and Twitter pages (addresses from the settings file).
    void Halden();
    void Facebook();
    void Twitter();
    // Closes this panel, plays "MenuButton" and opens the rate panel.
    void OpenRate();
    // Closes this panel, plays "MenuButton" and opens the language panel.
    void OpenTrans();
    // Does nothing.
    void invite() {}
    // The reduced-motion switch's faces, shown for ReducedMotion() when the panel opens.
    engine::Ref<engine::GameObject> reducedMotionOn, reducedMotionOff;
    void SetReducedMotionBtn();
    // Stores the opposite of ReducedMotion(), plays "MenuButton" and shows the new face.
    void TurnReducedMotion();
    // Closes this panel, plays "MenuButton" and opens the statistics panel.
    void OpenStats();
    // Closes this panel, plays "MenuButton" and opens the accessibility panel.
    void OpenAccess();
    // Closes this panel, plays "MenuButton" and lets every first-game hint show again.
    void HowToPlay();
    // Ends the game in progress as a game over (best score, start-count event) without the
    // game-over panel, starts a new game in place and closes this panel.
    void GameOverAndRestart();

  private:
    void Open(std::string_view settingKey);
};

}  // namespace Velmora::Tessaly
