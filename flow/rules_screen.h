// "How to play": a short illustrated rules screen of four cards, one shown at a time, reached
// from the settings panel and the main menu.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the rules panel's root. Its cards are the children the scene gives it, in order: drag
// and merge; the trash and the bomb (with when the bomb's video is offered); the top level; the
// power-ups.
class RulesScreen final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<engine::GameObject>> cards;
    // The next control, hidden on the last card; the page line ("2 / 4").
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::Text> page;

    // Publishes this component: engine::Instance<RulesScreen>().
    void Awake() override;
    // Opens the screen on its first card, playing "MenuButton".
    void UIShow();
    // Shows the next card (the last stays).
    void Next();
    // Closes the screen, playing "BackButton". In the game scene the first-game hints may then
    // show once more, where they apply.
    void UIHide();
    int card() const { return card_; }
    bool isOpen() const { return root && root->activeSelf(); }

  private:
    void ShowCard(int index);
    int card_ = 0;
};

}  // namespace Velmora::Tessaly
