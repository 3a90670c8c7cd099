// The options button and the settings panel it opens.
#include <tuple>
#include "flow/setting.h"
#include "flow/text_keys.h"
#include "flow/ui_manager.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// A switch: the button, with an "on" and an "off" face of which the settings panel shows one. The
// off face is the icon struck through, in grey, so the two differ in more than colour.
engine::GameObject& Switch(engine::Engine& e, engine::GameObject& window, const std::string& name,
                           const char* controlId, const char* icon, engine::Vec2 offset,
                           std::function<void()> action, engine::Ref<engine::GameObject>& on,
                           engine::Ref<engine::GameObject>& off) {
    engine::GameObject& button =
        ui::IconButton(e, window, name, controlId, "button", offset, {210, 210}, std::move(action));
    button.GetComponent<engine::Image>()->color = ui::kSecondaryFace;
    // The on face is made first, then the off face; for Music and icon_music that gives MusicOn
    // with icon_music and MusicOff with icon_music_off.
    for (bool isOn : {true, false}) {
        engine::GameObject& face = e.CreateObject(name + (isOn ? "On" : "Off"), &button);
        layout::PlaceCentred(face.transform(), {0, 6}, {130, 130});
        auto& image = face.AddComponent<engine::Image>();
        image.sprite = std::string(icon) + (isOn ? "" : "_off");
        image.raycastTarget = false;  // the tap belongs to the switch
        image.color = isOn ? ui::kPrimary : ui::kMutedFace;
        // Only the on face starts active. The pointer then goes through the on or off reference
        // into the caller's field, which is how Setting comes to hold both faces.
        face.SetActive(isOn);
        (isOn ? on : off) = &face;
    }
    return button;
}

// The statistics and how-to-play entries above the switches, and the reduced-motion switch at the
// bottom: a wide button with a dot that is green while it is on.
void BuildSettingsExtras(engine::Engine& e, engine::GameObject& w, Setting& setting) {
    ui::TextButton(e, w, "StatsButton", "stats", TextKeys::TxtStats, {195, 600}, {370, 110},
                   ui::Call(setting, &Setting::OpenStats), ui::Style::Secondary);
    ui::TextButton(e, w, "HowToPlayButton", "how-to-play", TextKeys::BtnHowToPlay, {-195, 600},
                   {370, 110}, ui::Call(setting, &Setting::HowToPlay), ui::Style::Secondary);
    engine::GameObject& motion = ui::TextButton(
        e, w, "ReducedMotionButton", "reduced-motion", TextKeys::TxtReducedMotion, {0, -745},
        {700, 110}, ui::Call(setting, &Setting::TurnReducedMotion), ui::Style::Secondary);
    for (bool isOn : {true, false}) {
        engine::GameObject& face =
            e.CreateObject(std::string("ReducedMotion") + (isOn ? "On" : "Off"), &motion);
        layout::PlaceCentred(face.transform(), {-300, 6}, {54, 54});
        auto& image = face.AddComponent<engine::Image>();
        image.sprite = "button_round";
        image.raycastTarget = false;
        image.color = isOn ? ui::kGo : ui::kMutedFace;
        face.SetActive(!isOn);
        (isOn ? setting.reducedMotionOn : setting.reducedMotionOff) = &face;
    }
}

}  // namespace

// parts.canvas and parts.ui must both be set before this runs, as the button is parented to the
// one and its tap calls the other.
void BuildOptionsButton(engine::Engine& e, GameSceneParts& parts) {
    // A box like the tools' boxes, with the gear in its middle.
    engine::GameObject& button =
        ui::IconButton(e, *parts.canvas, "OptionsButton", "options", "box", {0, 0},
                       {layout::kOptionsSize, layout::kOptionsSize},
                       ui::Call(*parts.ui, &UIManager::ShowInGameOptionsMenu));
    // IconButton places its object relative to the parent's centre; this replaces that with an
    // anchor on the top edge. The centre {100, 1700} becomes an offset of -440 from the middle and
    // -220 from the top, whatever the canvas height.
    layout::PlaceFromTop(button.transform(), layout::kOptionsCentre,
                         {layout::kOptionsSize, layout::kOptionsSize});
    engine::GameObject& gear = e.CreateObject("OptionsGear", &button);
    layout::PlaceCentred(gear.transform(), {0, 0}, {84, 84});
    auto& image = gear.AddComponent<engine::Image>();
    image.sprite = "icon_settings";
    image.raycastTarget = false;
}

void BuildSettingsPanel(engine::Engine& e, GameSceneParts& parts) {
    constexpr engine::Vec2 kWindow{900, 1760};
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "SettingsPanel", "settings", 960, kWindow);
    Setting& setting = p.root->AddComponent<Setting>();
    setting.UI = p.root;
    engine::GameObject& w = *p.window;

    ui::Title(e, w, "SettingsTitle", TextKeys::TxtSetting, {0, 765}, 600);
    ui::CloseButton(e, w, "SettingsClose", "options-close", kWindow,
                    ui::Call(*parts.ui, &UIManager::HideInGameOptionsMenu));
    BuildAccessEntry(e, w, kWindow, setting);

    Switch(e, w, "Music", "music", "icon_music", {-140, 375},
           ui::Call(setting, &Setting::TurnMusic), setting.musicOn, setting.musicOff);
    Switch(e, w, "Sound", "sound", "icon_sound", {140, 375}, ui::Call(setting, &Setting::TurnSound),
           setting.soundEffectsOn, setting.soundEffectsOff);

    constexpr engine::Vec2 kWide{700, 124};
    ui::TextButton(e, w, "RateButton", "rate", TextKeys::TxtRateUs, {0, 170}, kWide,
                   ui::Call(setting, &Setting::OpenRate));
    ui::TextButton(e, w, "LanguageButton", "language", TextKeys::TxtLanguage, {0, 30}, kWide,
                   ui::Call(setting, &Setting::OpenTrans));
    ui::TextButton(e, w, "SettingsRestart", "settings-restart", TextKeys::BtnRestart, {0, -110},
                   kWide, ui::Call(setting, &Setting::GameOverAndRestart));
    ui::TextButton(e, w, "MoreGamesButton", "web", TextKeys::TxtMoregame, {0, -250}, kWide,
                   ui::Call(setting, &Setting::Halden));

    // The follow row: its caption on the left, the two round buttons on the right.
    engine::Text& follow =
        ui::Label(e, w, "FollowLabel", TextKeys::BtnFollow, {-150, -400}, {400, 80}, 44);
    follow.alignment = engine::TextAlign::Left;
    follow.wrap = false;
    ui::RoundButton(e, w, "FacebookButton", "facebook", "icon_facebook", {150, -400}, 120,
                    engine::Color::Hex(0x3f5fb5), ui::kWhite,
                    ui::Call(setting, &Setting::Facebook));
    ui::RoundButton(e, w, "TwitterButton", "twitter", "icon_twitter", {290, -400}, 120,
                    engine::Color::Hex(0x2aa3ef), ui::kWhite, ui::Call(setting, &Setting::Twitter));

    // The two round icons say what they do below them: leave for the main menu (the game is
    // kept), and reload, which starts a new game (beside "Restart", which ends this one first).
    ui::RoundButton(e, w, "MainMenuButton", "main-menu", "icon_home", {-170, -560}, 140,
                    ui::kPrimary, ui::kWhite, ui::Call(*parts.ui, &UIManager::BackToMainMenu));
    ui::RoundButton(e, w, "ReloadButton", "reload", "icon_reload", {170, -560}, 140, ui::kPrimary,
                    ui::kWhite, ui::Call(*parts.ui, &UIManager::Reload));
    for (auto [name, key, x] : {std::tuple{"MainMenuCaption", TextKeys::BtnMainMenu, -170.0f},
                                std::tuple{"ReloadCaption", TextKeys::BtnReload, 170.0f}}) {
        engine::Text& caption = ui::Label(e, w, name, key, {x, -680}, {320, 64}, 36);
        caption.color = ui::kInkSoft;
        caption.wrap = false;
    }
    BuildSettingsExtras(e, w, setting);
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
