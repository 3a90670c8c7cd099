/*
 * Turns a window's position, size and maximised flag into one line of five numbers and back, and
 * adapts a saved place to the displays connected now. A stored place passes through
 * ReadWindowPlace, which rejects the whole record if one field is bad, and then FitToDisplays,
 * with UsableDisplays supplying the rectangles. In the other direction PlaceOf takes the place
 * from the live window and WriteWindowPlace stores it.
 */
#include "platform/sdl/window_place.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace engine::sdl {

namespace {

constexpr int kMinWidth = 180, kMinHeight = 320;
constexpr int kMustShow = 100;  // points of the window that must lie on some display
constexpr int kLargest = 100000;

// Length shared by two spans on one axis; a gap gives a negative difference, cut to 0. A window at
// 1800, 400 wide, on a display from 0 to 1920 shares min(2200, 1920) - 1800 = 120.
int Overlap(int a, int aSize, int b, int bSize) {
    return std::max(0, std::min(a + aSize, b + bSize) - std::max(a, b));
}

}  // namespace

std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file) {
    std::error_code ec;
    // With ec, exists also returns false when the status cannot be read, so that case ends as
    // quietly as a first start.
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text);
    WindowPlace place;
    int maximised = 0;
    std::string rest;
    // A sixth token rejects the record: "10 20 800 600 0 7" fails, while the newline the writer
    // adds is skipped as white space. x and y may be negative, since a display can lie left of or
    // above the first.
    if (!in || !(fields >> place.x >> place.y >> place.width >> place.height >> maximised) ||
        (fields >> rest) || place.width < kMinWidth || place.height < kMinHeight ||
        place.width > kLargest || place.height > kLargest || std::abs(place.x) > kLargest ||
        std::abs(place.y) > kLargest || (maximised != 0 && maximised != 1)) {
        Log::Error("The window's place in " + file.string() +
                   " cannot be read; the window opens at its default place");
        return std::nullopt;
    }
    place.maximised = maximised == 1;
    return place;
}

void WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place) {
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' '
            << (place.maximised ? 1 : 0) << '\n';
        // Buffered text may reach the disk only here, so the stream is tested after closing; a
        // full disk would otherwise go unnoticed and the rename would put a cut-off file in place.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            Log::Error("The window's place cannot be written to " + file.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        Log::Error("The window's place cannot be written to " + file.string());
    }
}

WindowPlace FitToDisplays(WindowPlace place, const std::vector<ScreenRect>& displays) {
    if (displays.empty())
        return place;
    // The display that shows most of the window, if any shows enough of it.
    const ScreenRect* home = nullptr;
    long best = 0;
    for (const ScreenRect& d : displays) {
        int w = Overlap(place.x, place.width, d.x, d.width);
        int h = Overlap(place.y, place.height, d.y, d.height);
        // A window under 100 points on a side must show that whole side. On equal areas the
        // earlier display wins, as the comparison is strict.
        if (w >= std::min(kMustShow, place.width) && h >= std::min(kMustShow, place.height) &&
            static_cast<long>(w) * h > best) {
            best = static_cast<long>(w) * h;
            home = &d;
        }
    }
    const bool lost = home == nullptr;
    if (lost)
        home = &displays.front();
    // The minimum is applied last, so it beats the display: one 300 points high still gives a
    // height of 320.
    place.width = std::max(std::min(place.width, home->width), kMinWidth);
    place.height = std::max(std::min(place.height, home->height), kMinHeight);
    // Centring uses the size already shrunk: 800 on a 1920 display at 0 gives x = 560. A window
    // that is not lost keeps its position, even partly off the edge.
    if (lost) {
        place.x = home->x + (home->width - place.width) / 2;
        place.y = home->y + (home->height - place.height) / 2;
    }
    return place;
}

std::vector<ScreenRect> UsableDisplays() {
    std::vector<ScreenRect> displays;
    // A failed count is negative, so the loop does not run and the empty list makes FitToDisplays
    // return the place unchanged.
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

bool IsNormal(SDL_Window* window) {
    return !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED));
}

WindowPlace PlaceOf(SDL_Window* window, const WindowPlace& normal) {
    WindowPlace place = normal;
    if (IsNormal(window)) {
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.width, &place.height);
    }
    place.maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    return place;
}

}  // namespace engine::sdl
