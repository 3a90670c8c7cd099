// The main menu: the game's title and help, the play button, and the language panel.
#include "flow/interface_sound.h"
#include "flow/text_keys.h"
#include "flow/trans_manager.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildMainMenu(engine::Engine& e) {
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = layout::kCanvasSize;
    engine::GameObject& background = e.CreateObject("BackgroundPanel", &canvas);
    background.transform().Stretch();
    background.AddComponent<engine::Image>().sprite = "background";

    engine::Text& title =
        ui::Label(e, background, "MenuTitle", TextKeys::AppName, {0, 420}, {900, 200}, 150);
    title.bold = true;
    title.color = {1, 1, 1, 1};
    ui::Label(e, background, "MenuHelp", TextKeys::TxtHelp, {0, 170}, {940, 200}, 46).color = {
        1, 1, 1, 0.9f};

    ui::IconButton(e, background, "PlayButton", "play", "icon_play", {0, -160}, {260, 260}, [&e] {
        PlayInterfaceSound(SoundManager::ITEM_SELECT);
        e.LoadScene("GameScene");
    });
    ui::TextButton(e, background, "MenuLanguageButton", "language", TextKeys::TxtLanguage,
                   {0, -440}, {560, 130}, [] {
                       PlayInterfaceSound(SoundManager::ITEM_SELECT);
                       if (TransManager::instance)
                           TransManager::instance->UIShow();
                   });

    BuildLanguagePanel(e, canvas);
    // The audio component: kept from the game scene when the player comes from there, made here
    // when the game starts in the menu.
    BuildSurvivors(e);
}

}  // namespace Velmora::Tessaly
