// The desktop game run by a script: the figures of docs/performance.md and the README's
// screenshot come from here.
//
//     desktop_game [--frames N] [--quit-after S] [--play | --showcase]
//                  [--tap CONTROL@FRAME ...] [--screenshot FILE] [--seed N]
//                  [--renderer NAME] [--no-vsync]
//
// --play keeps the board merging (ScriptedPlayer); --showcase lays out a game in play for a
// screenshot; without either the game is left alone (idle).
// The game's own lines (first frame, frames and CPU at the end) go to stderr, and so do the
// benchmark's: with the player, a line a minute (moves, games ended, cards closed, resident
// memory now and at its peak), and at the end the CPU per frame and the process's own peak
// resident memory (the kernel's VmHWM).
#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "flow/hints.h"
#include "platform/asset_dir.h"
#include "platform/log.h"
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/sdl_backend.h"
#include "resident.h"
#include "scripted_player.h"

int main(int argc, char** argv) {
    engine::sdl::DesktopOptions options;
    bool play = false, showcase = false;
    std::vector<std::pair<std::string, long>> taps;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool more = i + 1 < argc;
        if (arg == "--frames" && more)
            options.frames = std::atoi(argv[++i]);
        else if (arg == "--quit-after" && more)
            options.quitAfter = std::atof(argv[++i]);
        else if (arg == "--screenshot" && more)
            options.screenshot = argv[++i];
        else if (arg == "--seed" && more)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--renderer" && more)
            options.renderer = argv[++i];
        else if (arg == "--no-vsync")
            options.vsync = false;
        else if (arg == "--play")
            play = true;
        else if (arg == "--showcase")
            showcase = true;
        else if (arg == "--tap" && more) {
            // CONTROL@FRAME: a tap on that control before that frame (panels for pictures).
            std::string tap = argv[++i];
            auto at = tap.rfind('@');
            if (at == std::string::npos) {
                std::fprintf(stderr, "desktop_game: --tap wants CONTROL@FRAME\n");
                return 1;
            }
            taps.emplace_back(tap.substr(0, at), std::atol(tap.c_str() + at + 1));
        } else {
            std::fprintf(stderr,
                         "usage: desktop_game [--frames N] [--quit-after S] [--play | --showcase] "
                         "[--tap CONTROL@FRAME] [--screenshot FILE] [--seed N] [--renderer NAME] "
                         "[--no-vsync]\n");
            return 1;
        }
    }
    // A player's hand keeps the loop running frames (the loop sleeps while nothing moves, and the
    // scripted player acts only before a frame): with --quit-after, frames go on until then.
    if ((play || showcase || !taps.empty()) && options.frames == 0)
        options.frames = std::numeric_limits<int>::max();
    // The source tree's data, unless the environment names another folder.
    if (!std::getenv("TESSALY_DATA_DIR"))
        engine::SetAssetDir(TESSALY_SOURCE_DATA);
    // The game as `tessaly` builds it: its window, services (launching nothing) and scene.
    auto window = engine::sdl::OpenWindow(options);
    if (!window)
        return 2;
    tessaly_app::GameAppOptions game;
    game.seed = options.seed;
    game.recordSystem = true;
    tessaly_app::GameApp app(*window, game);
    // The README's picture shows a game in play, not a first start's hints.
    if (showcase)
        Velmora::Tessaly::Hints::MarkAllSeen(app.engine().prefs());
    if (!app.LoadGame())
        return 1;
    std::unique_ptr<bench::ScriptedPlayer> player;
    if (play || showcase || !taps.empty())
        player = std::make_unique<bench::ScriptedPlayer>(app.engine());
    // What the frames cost after a warm-up (loading, the first deals), and what they redrew.
    constexpr long kWarmUp = 120;
    double redrawn = 0;
    long frames = 0, screen = 1;
    std::clock_t warm = 0, last = 0;
    // A line a minute of wall time while the player plays: what a long run's figures come from.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    int minute = 0, movesBefore = 0, gamesBefore = 0, reviewsBefore = 0;
    engine::sdl::SdlBackend* shown = window.get();
    auto report = [&] {
        ++minute;
        char text[600];
        struct mallinfo2 heap = mallinfo2();
        auto caches = shown->cacheBytes();
        constexpr double kMiB = 1 << 20;
        std::snprintf(text, sizeof text,
                      "Minute %d: %d moves, %d games ended, %d review cards closed (in all %d "
                      "moves, %d games, %d cards closed); resident %.1f MiB, peak %.1f MiB; heap "
                      "in use %.1f MiB, free in it %.1f MiB; pictures %.1f MiB, sized copies "
                      "%.1f MiB (%zu), texts %.1f MiB; %d pictures decoded; last card closed: %s",
                      minute, player->moves() - movesBefore, player->games() - gamesBefore,
                      player->reviewsClosed() - reviewsBefore, player->moves(), player->games(),
                      player->closed(), bench::ResidentMiB("VmRSS"), bench::ResidentMiB("VmHWM"),
                      (heap.uordblks + heap.hblkhd) / kMiB, heap.fordblks / kMiB,
                      caches.pictures / kMiB, caches.sized / kMiB, caches.sizedCopies,
                      caches.texts / kMiB, caches.decoded,
                      player->lastClosed().empty() ? "none" : player->lastClosed().c_str());
        engine::Log::Info(text);
        movesBefore = player->moves();
        gamesBefore = player->games();
        reviewsBefore = player->reviewsClosed();
    };
    options.beforeFrame = [&](engine::Engine&, engine::sdl::SdlBackend& backend) {
        ++frames;
        if (player && play && Clock::now() - started >= std::chrono::minutes(minute + 1))
            report();
        if (frames == kWarmUp)
            warm = std::clock();
        if (frames > kWarmUp) {
            last = std::clock();
            redrawn += static_cast<double>(backend.lastRedrawnArea());
        }
        screen = static_cast<long>(backend.ScreenWidth()) * backend.ScreenHeight();
        for (auto& [control, frame] : taps)
            if (frame == frames)
                player->Tap(control.c_str());
        if (player && showcase)
            player->Showcase();
        else if (player && play)
            player->Step();
    };
    int status = engine::sdl::RunLoop(app.engine(), *window, options);
    long measured = frames - kWarmUp;
    char line[200];
    std::snprintf(line, sizeof line,
                  "Scripted moves: %d; after %ld frames of warm-up: CPU per frame %.3f ms, "
                  "redrawn per frame %.1f%% of the screen",
                  player ? player->moves() : 0, kWarmUp,
                  measured > 0 ? 1000.0 * (last - warm) / CLOCKS_PER_SEC / measured : 0.0,
                  measured > 0 ? 100 * redrawn / measured / screen : 0.0);
    engine::Log::Info(line);
    std::snprintf(line, sizeof line, "Peak resident %.1f MiB, resident %.1f MiB at the end",
                  bench::ResidentMiB("VmHWM"), bench::ResidentMiB("VmRSS"));
    engine::Log::Info(line);
    return status;
}
