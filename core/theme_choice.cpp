/*
 * Turns the stored theme number, or the system's preference when that number is missing or out of
 * range, into a choice, and that choice into the engine's theme. ChooseTheme has to store before
 * it applies, because ApplyTheme reads the choice back through ChosenTheme. A theme file is read
 * only when the name in use differs from the chosen one.
 */
#include "core/theme_choice.h"

#include <string>

#include "core/store_keys.h"
#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

std::string_view ThemeName(ThemeChoice theme) {
    switch (theme) {
        case ThemeChoice::Dark:
            return "Dark";
        case ThemeChoice::HighContrast:
            return "HighContrast";
        case ThemeChoice::Standard:
            break;
    }
    return "Standard";
}

bool ThemeChosen() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (!prefs.HasKey(StoreKeys::Theme))
        return false;
    // Same range as in ChosenTheme, so a stored 7 counts as no choice in both.
    int value = prefs.GetInt(StoreKeys::Theme, 0);
    return value >= 0 && value < static_cast<int>(kThemeChoices.size());
}

ThemeChoice ChosenTheme() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (prefs.HasKey(StoreKeys::Theme)) {
        int value = prefs.GetInt(StoreKeys::Theme, 0);
        if (value >= 0 && value < static_cast<int>(kThemeChoices.size()))
            return kThemeChoices[static_cast<size_t>(value)];
        static int said = 0;  // once a process: the value is read at every scene
        if (said++ == 0)
            engine::Log::Error("Theme: the stored theme " + std::to_string(value) +
                               " is none of 0, 1, 2; the system's preference is taken");
    }
    const engine::SystemServices* system = engine::Engine::Current().services().system;
    // Contrast is asked before dark colours: a system that prefers both gets HighContrast.
    if (system && system->PrefersMoreContrast())
        return ThemeChoice::HighContrast;
    if (system && system->PrefersDarkColours())
        return ThemeChoice::Dark;
    return ThemeChoice::Standard;
}

void ChooseTheme(ThemeChoice theme) {
    engine::PlayerPrefs().SetInt(StoreKeys::Theme, static_cast<int>(theme));
    ApplyTheme();
}

void ApplyTheme() {
    engine::Engine& engine = engine::Engine::Current();
    const ThemeChoice chosen = ChosenTheme();
    const std::string name(ThemeName(chosen));
    if (engine.theme().name() == name)
        return;
    if (chosen == ThemeChoice::Standard) {
        engine.SetTheme(engine::Theme{});
        return;
    }
    std::optional<engine::Theme> theme =
        engine::Theme::Read(engine::AssetDir() / "themes" / (name + ".txt"));
    // Without a theme from the file the engine gets a default-built one; the stored choice is left
    // as it was.
    if (!theme) {
        engine.SetTheme(engine::Theme{});
        return;
    }
    // The name inside the file has to match the file's, because the early return above compares
    // names; a mismatch is logged and the theme is still set.
    if (theme->name() != name)
        engine::Log::Error("Theme: data/themes/" + name + ".txt names the theme " + theme->name());
    engine.SetTheme(std::move(*theme));
}

}  // namespace Velmora::Tessaly
