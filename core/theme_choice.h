// The player's choice of look: the standard theme, a dark one or one of high contrast. The
// pictures and colours of each are data (data/themes/, made by scripts/make-art); this chooses one
// and hands it to the engine, which both backends draw through.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class Engine;
}

namespace Velmora::Tessaly {

enum class ThemeChoice { Standard = 0, Dark = 1, HighContrast = 2 };
inline constexpr std::array<ThemeChoice, 3> kThemeChoices = {
    ThemeChoice::Standard, ThemeChoice::Dark, ThemeChoice::HighContrast};

// "Standard", "Dark", "HighContrast": the theme's table is data/themes/<name>.txt.
std::string_view ThemeName(ThemeChoice theme);
// The stored "Theme" (0, 1, 2 as above). With none stored, what the system prefers: more
// contrast gives the high-contrast theme, a dark colour scheme the dark one, else the standard
// one (the browser's prefers-contrast and prefers-color-scheme; the desktop prefers neither). A
// stored value of no theme counts as none, with one error line.
ThemeChoice ChosenTheme();
// True once the player has chosen (a theme is stored).
bool ThemeChosen();
// Stores the choice (no save of the store) and shows it at once.
void ChooseTheme(ThemeChoice theme);
// Makes the current engine draw in the chosen theme, read from data/themes/. A table that cannot
// be read leaves the standard look, with its error lines.
void ApplyTheme();

}  // namespace Velmora::Tessaly
