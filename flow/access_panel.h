// The accessibility panel: the look (standard, dark, high contrast), spoken moves and vibration.
// Opened from the settings panel; every choice is stored at once and shows at once.
#pragma once

#include <array>

#include "core/theme_choice.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/localization.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the panel's root.
class AccessPanel final : public engine::Component {
  public:
    // Root of the panel.
    engine::Ref<engine::GameObject> UI;
    // One button per theme, in the order of kThemeChoices: the chosen one shows in the main
    // buttons' colours, the others as the other choices.
    std::array<engine::Ref<engine::Image>, 3> themeFaces;
    std::array<engine::Ref<engine::Text>, 3> themeLabels;
    engine::Color chosenFace, chosenText, plainFace, plainText;
    // The spoken-moves switch (the scene makes it only where the program has a speech service):
    // its faces, and its label, which says so in one line while the service does not answer.
    engine::Ref<engine::GameObject> spokenButton, spokenOn, spokenOff;
    engine::Ref<engine::LocalizedText> spokenLabel;
    // The vibration switch (made only where the device vibrates) and its faces.
    engine::Ref<engine::GameObject> hapticsButton, hapticsOn, hapticsOff;

    // Publishes this component: engine::Instance<AccessPanel>().
    void Awake() override;
    // Opens the panel showing the current choices; no sound (the settings panel plays one).
    void UIShow();
    // Plays "BackButton" and closes the panel.
    void UIHide();
    // Stores and shows the theme, plays "MenuButton".
    void ChooseTheme(ThemeChoice theme);
    // Store the opposite of the current choice, play "MenuButton" and show the new face; the
    // spoken moves say nothing more once off.
    void TurnSpokenMoves();
    void TurnHaptics();
    // Shows the choices as they stand.
    void Refresh();
};

}  // namespace Velmora::Tessaly
