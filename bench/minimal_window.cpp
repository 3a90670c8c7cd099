// The yardstick of the desktop game's benchmarks: the same window and renderer as the game,
// doing nothing but clear and present, paced to the display as the game's loop is.
//
//     minimal_window [--frames N] [--renderer NAME] [--no-vsync]
//
// Prints, as the game does, the time from process start to the first presented frame and, at
// the end, the frames presented with the wall and CPU time they took, and its own peak resident
// memory (the kernel's VmHWM, read before anything is torn down).
//
// Built a second time as minimal_window_libraries, which also loads and starts the libraries the
// game links beside SDL (SDL2_ttf with a font and one drawn text, SDL2_mixer, SQLite, spdlog)
// and then does the same: what those libraries alone cost in memory and start-up.
#include <SDL.h>
#ifdef TESSALY_FLOOR_LIBRARIES
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bench/resident.h"
#include "platform/sdl/renderer_choice.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the process started, from the kernel's start time (10 ms steps).
double SinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold spaces or
    // parentheses, so counting starts after the last one. If the file could not be read there is
    // none, and the result is 0.
    auto close = text.rfind(')');
    timespec boot;
    if (close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return 0;
    // Skips the parenthesis and the space after it, which leaves field 3 next.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Drops fields 3 to 21, so the next read is field 22, the start time in clock ticks since
    // boot.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    fields >> ticks;
    // Both times count from boot. With 100 ticks a second, 500000 ticks and a boot clock of
    // 5000.25 s give 0.25 s.
    return boot.tv_sec + boot.tv_nsec / 1e9 - static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool vsync = true;
    const char* renderer = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc)
            renderer = argv[++i];
        else if (!std::strcmp(argv[i], "--no-vsync"))
            vsync = false;
        else {
            std::fprintf(stderr,
                         "usage: minimal_window [--frames N] [--renderer NAME] [--no-vsync]\n");
            return 1;
        }
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "No display: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("Tessaly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    // The same choice of renderer as the game makes.
    std::string driver = engine::sdl::ChooseRenderDriver(renderer ? renderer : "");
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = nullptr;
    if (window && driver == "software") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else if (window) {
        if (!driver.empty())
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
        r = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        if (!r)
            r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        std::fprintf(stderr, "No renderer: %s\n", SDL_GetError());
        return 1;
    }
#ifdef TESSALY_FLOOR_LIBRARIES
    // What the game's start does with them: a font opened and a text drawn, the decoders and
    // the sound device asked for (there may be none), a store opened, a line logged.
    TTF_Init();
    if (TTF_Font* font = TTF_OpenFont(TESSALY_FLOOR_FONT, 32)) {
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Tessaly 1234", {255, 255, 255, 255}))
            SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    Mix_Init(MIX_INIT_MP3);
    bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
    spdlog::info("libraries loaded (sound device: {})", audio ? "yes" : "no");
#endif
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    double interval = 1.0 / 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30)
        interval = 1.0 / mode.refresh_rate;
    std::clock_t cpuStart = 0, warm = 0, last = 0;
    constexpr int kWarmUp = 120;  // as the game's benchmark counts
    Clock::time_point wallStart;
    bool quit = false;
    for (int n = 0; n < frames && !quit; ++n) {
        Clock::time_point frameStart = Clock::now();
        if (n + 1 == kWarmUp)
            warm = std::clock();
        if (n + 1 > kWarmUp)
            last = std::clock();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (n == 0) {
            std::fprintf(stderr,
                         "[info] First frame presented %.0f ms after the process started "
                         "(renderer %s)\n",
                         SinceProcessStart() * 1000, info.name);
            cpuStart = std::clock();
            wallStart = Clock::now();
        }
        double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
        if (vsync && spent < interval * 0.9)
            SDL_Delay(static_cast<Uint32>(std::ceil((interval - spent) * 1000)));
    }
    std::fprintf(stderr, "[info] Presented %d frames in %.2f s, CPU %.2f s\n", frames,
                 std::chrono::duration<double>(Clock::now() - wallStart).count(),
                 static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    if (frames > kWarmUp)
        std::fprintf(stderr, "[info] After %d frames of warm-up: CPU per frame %.3f ms\n", kWarmUp,
                     1000.0 * (last - warm) / CLOCKS_PER_SEC / (frames - kWarmUp));
    std::fprintf(stderr, "[info] Peak resident %.1f MiB, resident %.1f MiB at the end\n",
                 bench::ResidentMiB("VmHWM"), bench::ResidentMiB("VmRSS"));
#ifdef TESSALY_FLOOR_LIBRARIES
    sqlite3_close(db);
    if (audio)
        Mix_CloseAudio();
    Mix_Quit();
    TTF_Quit();
#endif
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
