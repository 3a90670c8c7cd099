// The options button and the settings panel it opens.
#include "flow/setting.h"
#include "flow/text_keys.h"
#include "flow/ui_manager.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// A switch: the button, with an "on" and an "off" face of which the settings panel shows one.
engine::GameObject& Switch(engine::Engine& e, engine::GameObject& window, const std::string& name,
                           const char* controlId, const char* icon, engine::Vec2 offset,
                           std::function<void()> action, engine::Ref<engine::GameObject>& on,
                           engine::Ref<engine::GameObject>& off) {
    engine::GameObject& button =
        ui::IconButton(e, window, name, controlId, "button", offset, {220, 220}, std::move(action));
    button.GetComponent<engine::Image>()->color = engine::Color::Hex(0xe8ecf4);
    button.GetComponent<engine::Image>()->cornerRadius = 40;
    for (bool isOn : {true, false}) {
        engine::GameObject& face = e.CreateObject(name + (isOn ? "On" : "Off"), &button);
        layout::PlaceCentred(face.transform(), {0, 0}, {150, 150});
        auto& image = face.AddComponent<engine::Image>();
        image.sprite = icon;
        image.raycastTarget = false;  // the tap belongs to the switch
        image.color = isOn ? engine::Color::Hex(0x4f7cff) : engine::Color(0.6f, 0.6f, 0.65f, 0.6f);
        face.SetActive(isOn);
        (isOn ? on : off) = &face;
    }
    return button;
}

}  // namespace

void BuildOptionsButton(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& button =
        ui::IconButton(e, *parts.canvas, "OptionsButton", "options", "icon_settings", {0, 0},
                       {130, 130}, ui::Call(*parts.ui, &UIManager::ShowInGameOptionsMenu));
    layout::PlaceOnCanvas(button.transform(), {100, 1820}, {130, 130});
}

void BuildSettingsPanel(engine::Engine& e, GameSceneParts& parts) {
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "SettingsPanel", "settings", 960, {900, 1400});
    Setting& setting = p.root->AddComponent<Setting>();
    setting.UI = p.root;
    engine::GameObject& w = *p.window;

    ui::Label(e, w, "SettingsTitle", TextKeys::TxtSetting, {0, 600}, {700, 100}, 68).bold = true;
    ui::IconButton(e, w, "SettingsClose", "options-close", "icon_close", {380, 620}, {110, 110},
                   ui::Call(*parts.ui, &UIManager::HideInGameOptionsMenu));

    Switch(e, w, "Music", "music", "icon_music", {-160, 400},
           ui::Call(setting, &Setting::TurnMusic), setting.musicOn, setting.musicOff);
    Switch(e, w, "Sound", "sound", "icon_sound", {160, 400}, ui::Call(setting, &Setting::TurnSound),
           setting.soundEffectsOn, setting.soundEffectsOff);

    constexpr engine::Vec2 kWide{720, 120};
    ui::TextButton(e, w, "RateButton", "rate", TextKeys::TxtRateUs, {0, 200}, kWide,
                   ui::Call(setting, &Setting::OpenRate));
    ui::TextButton(e, w, "LanguageButton", "language", TextKeys::TxtLanguage, {0, 60}, kWide,
                   ui::Call(setting, &Setting::OpenTrans));
    ui::TextButton(e, w, "SettingsRestart", "settings-restart", TextKeys::BtnRestart, {0, -80},
                   kWide, ui::Call(setting, &Setting::GameOverAndRestart));
    ui::TextButton(e, w, "MoreGamesButton", "web", TextKeys::TxtMoregame, {0, -220}, kWide,
                   ui::Call(setting, &Setting::Halden));

    ui::Label(e, w, "FollowLabel", TextKeys::BtnFollow, {-170, -360}, {380, 90}, 44);
    ui::IconButton(e, w, "FacebookButton", "facebook", "icon_facebook", {110, -360}, {110, 110},
                   ui::Call(setting, &Setting::Facebook));
    ui::IconButton(e, w, "TwitterButton", "twitter", "icon_twitter", {260, -360}, {110, 110},
                   ui::Call(setting, &Setting::Twitter));

    ui::IconButton(e, w, "MainMenuButton", "main-menu", "icon_home", {-150, -540}, {140, 140},
                   ui::Call(*parts.ui, &UIManager::BackToMainMenu));
    ui::IconButton(e, w, "ReloadButton", "reload", "icon_reload", {150, -540}, {140, 140},
                   ui::Call(*parts.ui, &UIManager::Reload));
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
