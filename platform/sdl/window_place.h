// Where the desktop window was: its size and position, kept in a small file of the data folder
// ("window.txt") so that the next start opens it there again.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Window;

namespace engine::sdl {

struct WindowPlace {
    int x = 0, y = 0;           // the window's upper left corner, in screen points
    int width = 0, height = 0;  // its size (not maximised), in screen points
    bool maximised = false;

    bool operator==(const WindowPlace&) const = default;
};

// A rectangle of the desktop in screen points: a display's usable area.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The place kept in the file, or none: no file (a first start), or a file that does not hold
// one (then one error line names it, and the window opens at its default place).
std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file);
// Writes the place, whole or not at all (through a file beside it); one error line when it
// cannot be written.
void WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

// The saved place fitted to the displays there are now: a size larger than the display it is
// shown on shrinks to fit (at least the game's smallest window, 180 x 320); a window that would
// show less than 100 x 100 points of itself on every display (its display was unplugged, the
// desktop shrank) moves to the middle of the first display. No displays: the place as saved.
WindowPlace FitToDisplays(WindowPlace place, const std::vector<ScreenRect>& displays);

// The usable areas of the displays connected now (SDL's video must be started).
std::vector<ScreenRect> UsableDisplays();
// The window's place now. A maximised (or minimised) window has no size of its own to keep:
// normal gives the position and size it had last when it was neither.
WindowPlace PlaceOf(SDL_Window* window, const WindowPlace& normal);
// True when the window is neither maximised nor minimised (its place is its own).
bool IsNormal(SDL_Window* window);

}  // namespace engine::sdl
