/*
 * Opens, pages through and closes the rules cards. UIShow and Next both go through ShowCard, which
 * keeps card_, the visible card, the next control and the page line in step.
 */
#include "flow/rules_screen.h"

#include <algorithm>
#include <string>

#include "flow/hints.h"
#include "flow/interface_sound.h"
#include "platform/instance.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

void RulesScreen::Awake() {
    engine::Publish(*this);
}

void RulesScreen::ShowCard(int index) {
    const int count = static_cast<int>(cards.size());
    // Clamped, so Next on the last of four cards asks for index 4 and stays on 3; with no cards
    // the index is 0.
    card_ = count == 0 ? 0 : std::min(std::max(index, 0), count - 1);
    for (int i = 0; i < count; ++i)
        if (cards[i])
            cards[i]->SetActive(i == card_);
    // With four cards, card 2 still shows the control (3 < 4) and card 3 hides it.
    if (next)
        next->SetActive(card_ + 1 < count);
    if (page)
        page->text = std::to_string(card_ + 1) + " / " + std::to_string(count);
}

void RulesScreen::UIShow() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (root)
        root->SetActive(true);
    ShowCard(0);
}

void RulesScreen::Next() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    ShowCard(card_ + 1);
}

void RulesScreen::UIHide() {
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (root)
        root->SetActive(false);
    // Back in the game, the one-line hints come back too, where they apply.
    if (Hints* hints = engine::Instance<Hints>())
        hints->ShowAgain();
}

}  // namespace Velmora::Tessaly
