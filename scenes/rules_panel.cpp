// "How to play": the rules screen, four cards drawn from the game's own pictures, one at a time,
// with the next and close controls below them.
#include <string>
#include <vector>

#include "flow/rules_screen.h"
#include "flow/text_keys.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// Builds the rules popup from a local table of cards. Each entry becomes a child stretched over
// the window, with a row of pictures and arrows, then a title and a text. The cards lie in the
// same place and go to RulesScreen in table order, together with the page label and the next
// button. The next and close buttons call back into that component, and the popup is left inactive
// once everything is connected.
struct Picture {
    const char* sprite;
    float x, size;
};

// The title and text hold text keys for ui::Label, not words to show. Each x, here and in Picture,
// is an offset from the card's centre.
struct Card {
    std::string_view title, text;
    std::vector<Picture> pictures;
    std::vector<float> arrows;  // x of a "→" between the pictures
};

void Illustrate(engine::Engine& e, engine::GameObject& card, const Card& c) {
    for (size_t i = 0; i < c.pictures.size(); ++i) {
        const Picture& p = c.pictures[i];
        engine::GameObject& obj = e.CreateObject("RulesPicture" + std::to_string(i), &card);
        layout::PlaceCentred(obj.transform(), {p.x, 380}, {p.size, p.size});
        auto& image = obj.AddComponent<engine::Image>();
        image.sprite = p.sprite;
        image.raycastTarget = false;
    }
    for (size_t i = 0; i < c.arrows.size(); ++i) {
        engine::Text& arrow = ui::PlainLabel(e, card, "RulesArrow" + std::to_string(i), "\u2192",
                                             {c.arrows[i], 380}, {90, 90}, 72);
        arrow.color = ui::kInkSoft;
        arrow.bold = true;
    }
}

}  // namespace

void BuildRulesPanel(engine::Engine& e, engine::GameObject& canvas) {
    constexpr engine::Vec2 kWindow{920, 1400};
    ui::Popup p = ui::MakePopup(e, canvas, "RulesPanel", "rules", 960, kWindow);
    RulesScreen& rules = p.root->AddComponent<RulesScreen>();
    rules.root = p.root;
    engine::GameObject& w = *p.window;
    ui::Title(e, w, "RulesTitle", TextKeys::BtnHowToPlay, {0, 590}, 700);

    // Positions are worked out by hand so that nothing in a row overlaps. On the first card the
    // pieces, 130 wide and 130 apart, touch edge to edge from -395 to -5; the arrow's box takes 35
    // to 125 and the result 145 to 315.
    const Card cards[] = {
        {TextKeys::HowMergeTitle,
         TextKeys::HowMergeText,
         {{"piece2", -330, 130}, {"piece2", -200, 130}, {"piece2", -70, 130}, {"piece3", 230, 170}},
         {80}},
        {TextKeys::HowToolsTitle,
         TextKeys::HowToolsText,
         {{"icon_trash", -290, 150}, {"icon_video", -90, 120}, {"powerup_Bomb", 230, 170}},
         {}},
        {TextKeys::HowTopTitle,
         TextKeys::HowTopText,
         {{"piece7", -330, 130},
          {"piece7", -200, 130},
          {"piece7", -70, 130},
          {"powerup_Bomb", 230, 170}},
         {80}},
        {TextKeys::HowPowerTitle,
         TextKeys::HowPowerText,
         {{"powerup_ClearRow", -250, 160},
          {"powerup_ClearColumn", 0, 160},
          {"powerup_ClearRowAndColumn", 250, 160}},
         {}},
    };
    int index = 0;
    for (const Card& c : cards) {
        engine::GameObject& card = e.CreateObject("RulesCard" + std::to_string(index++), &w);
        card.transform().Stretch();
        // The icons are white, made for the game's coloured faces: here on a blue disc.
        for (const Picture& picture : c.pictures)
            if (std::string_view(picture.sprite).rfind("icon_", 0) == 0) {
                // A disc is 40 larger than its icon, which leaves a rim of 20 all round: the trash
                // icon of 150 gets a disc of 190.
                engine::GameObject& disc = e.CreateObject("RulesIconDisc", &card);
                layout::PlaceCentred(disc.transform(), {picture.x, 380},
                                     {picture.size + 40, picture.size + 40});
                auto& face = disc.AddComponent<engine::Image>();
                face.sprite = "button_round";
                face.color = ui::kPrimary;
                face.raycastTarget = false;
            }
        // Has to follow the discs: the pictures become later children of the card and so draw over
        // them.
        Illustrate(e, card, c);
        engine::Text& title =
            ui::Label(e, card, "RulesCardTitle", c.title, {0, 210}, {820, 90}, 56);
        title.bold = true;
        title.wrap = false;
        engine::Text& text = ui::Label(e, card, "RulesCardText", c.text, {0, -90}, {820, 480}, 42);
        text.color = ui::kInkSoft;
        rules.cards.push_back(&card);
    }

    // The starting text is written by hand for the four entries of the table, so a change in their
    // number has to be carried here too.
    engine::Text& page = ui::PlainLabel(e, w, "RulesPage", "1 / 4", {0, -400}, {300, 60}, 36);
    page.color = ui::kInkSoft;
    rules.page = &page;
    rules.next = &ui::TextButton(e, w, "RulesNext", "rules-next", TextKeys::BtnNext, {190, -560},
                                 {340, 124}, ui::Call(rules, &RulesScreen::Next));
    ui::TextButton(e, w, "RulesClose", "rules-close", TextKeys::Txtclose, {-190, -560}, {340, 124},
                   ui::Call(rules, &RulesScreen::UIHide), ui::Style::Secondary);
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
