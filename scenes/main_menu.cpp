// The main menu: the game's title and help, the play button, and the language panel.
#include <string>

#include "flow/interface_sound.h"
#include "flow/rules_screen.h"
#include "flow/text_keys.h"
#include "flow/trans_manager.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"
#include "services/notification.h"

namespace Velmora::Tessaly {

void BuildMainMenu(engine::Engine& e) {
    BuildBackdrop(e);
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = layout::kCanvasSize;
    scaler.keepReferenceShape = true;
    engine::GameObject& background = e.CreateObject("BackgroundPanel", &canvas);
    background.transform().Stretch();
    background.AddComponent<engine::Image>().sprite = "background";

    engine::Text& title =
        ui::Label(e, background, "MenuTitle", TextKeys::AppName, {0, 560}, {900, 200}, 170);
    title.bold = true;
    title.color = ui::kWhite;
    // The seven pieces in a gentle arc under the title: what the game is made of.
    for (int level = 1; level <= 7; ++level) {
        engine::GameObject& piece =
            e.CreateObject("MenuPiece" + std::to_string(level), &background);
        float x = (level - 4) * 128.0f;
        layout::PlaceCentred(piece.transform(), {x, 340 - x * x / 2600}, {116, 116});
        auto& image = piece.AddComponent<engine::Image>();
        image.sprite = "piece" + std::to_string(level);
        image.raycastTarget = false;
    }
    ui::Label(e, background, "MenuHelp", TextKeys::TxtHelp, {0, 120}, {940, 180}, 46).color = {
        1, 1, 1, 0.9f};

    ui::RoundButton(e, background, "PlayButton", "play", "icon_play", {0, -210}, 300, ui::kGo,
                    ui::kWhite, [&e] {
                        PlayInterfaceSound(SoundManager::ITEM_SELECT);
                        e.LoadScene("GameScene");
                    });
    ui::TextButton(
        e, background, "MenuLanguageButton", "language", TextKeys::TxtLanguage, {0, -500},
        {560, 130},
        [] {
            PlayInterfaceSound(SoundManager::ITEM_SELECT);
            if (TransManager* languages = engine::Instance<TransManager>())
                languages->UIShow();
        },
        ui::Style::Secondary);
    ui::TextButton(
        e, background, "MenuHowToPlayButton", "how-to-play", TextKeys::BtnHowToPlay, {0, -660},
        {560, 130},
        [] {
            if (RulesScreen* rules = engine::Instance<RulesScreen>())
                rules->UIShow();
        },
        ui::Style::Secondary);

    BuildLanguagePanel(e, canvas);
    BuildRulesPanel(e, canvas);
    // Tab and Enter reach the play button and the language panel from the keyboard.
    BuildKeyFocus(e, canvas);
    // The reminders are scheduled when the game goes to the background from the menu as well.
    e.CreateObject("Notification").AddComponent<Plus::Notification>();
    // The audio component: kept from the game scene when the player comes from there, made here
    // when the game starts in the menu.
    BuildSurvivors(e);
}

}  // namespace Velmora::Tessaly
