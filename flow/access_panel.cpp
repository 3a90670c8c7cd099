/*
 * Lets the player pick a theme and switch spoken moves and vibration. The panel keeps no copy of
 * the choices: a press stores the new value through the core functions, plays a sound and calls
 * Refresh, which reads the stored values back and paints them. A change made elsewhere while the
 * panel is open shows only at the next Refresh.
 */
#include "flow/access_panel.h"

#include "core/access_choices.h"
#include "flow/interface_sound.h"
#include "flow/sound_manager.h"
#include "flow/text_keys.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/speech.h"

namespace Velmora::Tessaly {

namespace {

void ShowFaces(bool on, const engine::Ref<engine::GameObject>& onFace,
               const engine::Ref<engine::GameObject>& offFace) {
    if (onFace)
        onFace->SetActive(on);
    if (offFace)
        offFace->SetActive(!on);
}

}  // namespace

void AccessPanel::Awake() {
    engine::Publish(*this);
}

void AccessPanel::UIShow() {
    if (UI)
        UI->SetActive(true);
    Refresh();
}

void AccessPanel::UIHide() {
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (UI)
        UI->SetActive(false);
}

void AccessPanel::ChooseTheme(ThemeChoice theme) {
    // Qualified because this method hides the free function of the same name; without the
    // qualifier it would call itself without end.
    Tessaly::ChooseTheme(theme);
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    Refresh();
}

void AccessPanel::TurnSpokenMoves() {
    engine::Speech* speech = engine().services().speech;
    if (!speech || !speech->Available()) {
        Refresh();  // says that there is no speech service
        return;
    }
    const bool on = !SpokenMoves();
    SetSpokenMoves(on);
    // Off also ends what is being spoken, not just the announcements still to come.
    if (!on)
        speech->Stop();
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    Refresh();
}

void AccessPanel::TurnHaptics() {
    SetHaptics(!Haptics());
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    Refresh();
}

void AccessPanel::Refresh() {
    const ThemeChoice chosen = ChosenTheme();
    for (size_t i = 0; i < kThemeChoices.size(); ++i) {
        const bool isChosen = kThemeChoices[i] == chosen;
        if (themeFaces[i])
            themeFaces[i]->color = isChosen ? chosenFace : plainFace;
        if (themeLabels[i])
            themeLabels[i]->color = isChosen ? chosenText : plainText;
    }
    engine::Speech* speech = engine().services().speech;
    if (speech && spokenButton) {
        const bool available = speech->Available();
        // A stored "on" shows as off while the service does not answer. The stored choice stays
        // untouched, so it shows again at the first Refresh after the service is back.
        ShowFaces(available && SpokenMoves(), spokenOn, spokenOff);
        if (spokenLabel) {
            spokenLabel->key =
                available ? TextKeys::TxtSpokenMoves : TextKeys::TxtSpokenMovesUnavailable;
            spokenLabel->Refresh();
        }
        if (auto* button = spokenButton ? spokenButton->GetComponent<engine::Button>() : nullptr)
            button->interactable = available;
    }
    ShowFaces(Haptics(), hapticsOn, hapticsOff);
}

}  // namespace Velmora::Tessaly
