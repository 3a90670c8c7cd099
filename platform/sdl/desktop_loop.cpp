#include "platform/sdl/desktop_loop.h"

#include "platform/sdl/key_names.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/raise_call.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/window_place.h"
#include "platform/texture.h"

namespace engine::sdl {

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_loaded = Clock::now();

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// After the last sign of activity, frames go on this long: fixed-step logic (dealing the next
// piece once a merge has ended) needs steps that no timer announces.
constexpr double kGrace = 0.5;
// Work due within this much counts as due now.
constexpr double kSoon = 0.002;
// The longest sleep while idle; a safety net for work that arrives from other threads.
constexpr double kMaxSleep = 1.0;
// Longer gaps than this (a long idle, a stalled machine) are not caught up beyond it; the rest
// is passed to the engine as real time only.
constexpr double kMaxCatchUp = 5.0;
// The engine's longest frame; longer gaps are caught up in steps of it, without drawing.
constexpr double kStep = 1.0 / 3.0;

void Sleep(double seconds, bool wakeOnEvent) {
    if (seconds <= 0)
        return;
    int ms = static_cast<int>(std::ceil(seconds * 1000));
    if (wakeOnEvent)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

class Loop {
  public:
    Loop(const DesktopOptions& options, SdlBackend& backend, Engine& engine)
        : options_(options), backend_(backend), engine_(engine) {}
    int Run();
    // Where the window is now, to open it there next time.
    WindowPlace Place() const { return PlaceOf(backend_.window(), normal_); }

  private:
    void HandleEvent(const SDL_Event& event);
    // Remembers the window's own place while it is neither maximised nor minimised.
    void NotePlace();
    // A second copy asked: the window comes to the front (restored when minimised).
    void BringToFront();
    void SetPaused(bool paused);
    void RunFrame(Clock::time_point now, bool activity);
    bool Busy() const;

    const DesktopOptions& options_;
    SdlBackend& backend_;
    Engine& engine_;
    bool quit_ = false;
    bool paused_ = false;
    bool redraw_ = true;
    bool input_ = false;
    Clock::time_point lastFrame_ = Clock::now();
    Clock::time_point busyUntil_ = Clock::now();
    Clock::time_point dueAt_ = Clock::now();
    double interval_ = 1.0 / 60;
    WindowPlace normal_;
    std::unique_ptr<RaiseListener> raise_;
};

void Loop::NotePlace() {
    if (IsNormal(backend_.window()))
        normal_ = PlaceOf(backend_.window(), normal_);
}

void Loop::BringToFront() {
    SDL_Window* window = backend_.window();
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    Log::Info("Another copy was started on this data folder: the window comes to the front");
    redraw_ = true;
}

void Loop::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused) {
        backend_.CancelPointer(engine_);
        engine_.SetApplicationPaused(true);
    } else {
        engine_.SetApplicationPaused(false);
        // The time away is not played: the game goes on where it stopped.
        lastFrame_ = Clock::now();
        redraw_ = true;
    }
}

void Loop::HandleEvent(const SDL_Event& event) {
    if (backend_.HandlePointer(event, engine_)) {
        input_ = true;
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // A held arrow or Tab repeats; a held Enter or letter does not drop again and again.
            if (std::string key = KeyName(event.key.keysym.sym);
                !key.empty() && (!event.key.repeat || key.rfind("Arrow", 0) == 0 || key == "Tab")) {
                engine_.input().QueueKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                input_ = true;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            backend_.Invalidate();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != backend_.windowId())
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (!(SDL_GetWindowFlags(backend_.window()) & SDL_WINDOW_MINIMIZED))
                        SetPaused(false);
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NotePlace();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    NotePlace();
                    backend_.UpdateSizes();
                    engine_.input().dragThreshold = backend_.DragThreshold();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    backend_.Expose();
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool Loop::Busy() const {
    return engine_.SecondsUntilNextWork() <= kSoon || backend_.particlesPlaying() ||
           backend_.pointerHeld();
}

// activity: the frame runs for a reason of its own (start, input, a redraw, due work) rather than
// for the grace period; such a frame starts a grace period, as does one that leaves work going.
void Loop::RunFrame(Clock::time_point now, bool activity) {
    const double gap = Seconds(now - lastFrame_);
    // Work was due within the gap when the loop slept until it (or a frame ran late); a wake-up
    // by the player after an idle sleep plays one frame, so that a video or a merge started now
    // runs from its start on the real clock rather than being caught up by the idle time.
    const bool workCameDue = now + std::chrono::milliseconds(2) >= dueAt_ || now < busyUntil_;
    FrameTimes times =
        PlanFrameTimes(gap, workCameDue, std::max(interval_, 1.0 / 60), kStep, kMaxCatchUp);
    double unplayed = times.realOnly;
    lastFrame_ = now;
    backend_.SetPresenting(false);
    for (int i = 0; i < times.catchUpFrames; ++i) {
        engine_.Frame(static_cast<float>(times.catchUpStep), times.catchUpStep + unplayed);
        unplayed = 0;
    }
    const double dt = times.drawn;
    backend_.SetPresenting(true);
    if (options_.beforeFrame)
        options_.beforeFrame(engine_, backend_);
    engine_.Frame(static_cast<float>(dt), dt + unplayed);
    redraw_ = false;
    input_ = false;
    Clock::time_point after = Clock::now();
    if (activity || Busy())
        busyUntil_ = after + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(kGrace));
    dueAt_ = after + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                         std::min(engine_.SecondsUntilNextWork(), 1e6)));
}

int Loop::Run() {
    const Clock::time_point start = Clock::now();
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(backend_.window());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
        interval_ = 1.0 / mode.refresh_rate;
    bool firstShown = false;
    NotePlace();
    if (!options_.raiseFolder.empty()) {
        // Wayland gives the focus only to a window the player or an activation token asks for.
        const char* driver = SDL_GetCurrentVideoDriver();
        raise_ = RaiseListener::Listen(options_.raiseFolder,
                                       !driver || std::string(driver) != "wayland");
    }
    lastFrame_ = Clock::now();
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            HandleEvent(event);
        if (raise_ && raise_->TakeAsk())
            BringToFront();
        if (quit_)
            break;
        Clock::time_point now = Clock::now();
        if (options_.quitAfter > 0 && Seconds(now - start) >= options_.quitAfter)
            break;
        if (options_.frames > 0 && backend_.framesRendered() >= options_.frames)
            break;
        if (paused_) {
            // Paused: nothing runs; the window is only redrawn when the system asks.
            if (redraw_) {
                backend_.Render(engine_);
                redraw_ = false;
            }
            double left =
                options_.quitAfter > 0 ? options_.quitAfter - Seconds(now - start) : kMaxSleep;
            Sleep(std::min(kMaxSleep, left), true);
            continue;
        }
        bool due = now + std::chrono::milliseconds(2) >= dueAt_;
        bool activity = !firstShown || redraw_ || input_ || options_.frames > 0 || due;
        if (activity || now < busyUntil_) {
            Clock::time_point frameStart = now;
            RunFrame(now, activity);
            if (!firstShown && backend_.framesPresented() > 0) {
                firstShown = true;
                char line[160];
                std::snprintf(line, sizeof line,
                              "First frame presented %.0f ms after the process started "
                              "(renderer %s, %dx%d pixels)",
                              SecondsSinceProcessStart() * 1000, backend_.rendererName().c_str(),
                              backend_.ScreenWidth(), backend_.ScreenHeight());
                Log::Info(line);
                // The sound device opens after the first picture so that it never delays it;
                // the music asked for at start begins now.
                backend_.audio().Open();
            }
            // Without working vsync (a virtual display) frames are paced to the refresh rate.
            double spent = Seconds(Clock::now() - frameStart);
            if (options_.vsync && spent < interval_ * 0.9)
                Sleep(interval_ - spent, false);
            continue;
        }
        double wait = std::min(kMaxSleep, std::max(0.0, Seconds(dueAt_ - now)));
        if (now < busyUntil_)
            wait = std::min(wait, Seconds(busyUntil_ - now));
        if (options_.quitAfter > 0)
            wait = std::min(wait, std::max(0.0, options_.quitAfter - Seconds(now - start)));
        Sleep(wait, true);
    }
    return 0;
}

}  // namespace

double SecondsSinceProcessStart() {
    double sinceLoad = Seconds(Clock::now() - g_loaded);
#if defined(__linux__)
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    timespec boot;
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        for (int i = 3; i < 22 && fields >> field; ++i) {
        }
        unsigned long long ticks = 0;
        long hz = sysconf(_SC_CLK_TCK);
        if (fields >> ticks && hz > 0) {
            double since = boot.tv_sec + boot.tv_nsec / 1e9 - static_cast<double>(ticks) / hz;
            if (since >= sinceLoad && since < sinceLoad + 60)
                return since;
        }
    }
#endif
    return sinceLoad;
}

std::unique_ptr<SdlBackend> OpenWindow(const DesktopOptions& options) {
    BackendOptions backendOptions;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.assetDir = options.assetDir;
    backendOptions.vsync = options.vsync;
    backendOptions.renderer = options.renderer;
    if (!options.placeFile.empty())
        backendOptions.place = ReadWindowPlace(options.placeFile);
    std::string error;
    auto backend = SdlBackend::Create(backendOptions, error);
    if (!backend) {
        Log::Error("No display to open the game window on (" + error +
                   "); run `tessaly sim` to play without a window");
        return nullptr;
    }
    // The video system stays up until the process ends: shutting it down unloads the window
    // system's libraries, which gains nothing at exit and hides their own leaks from the checks.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    return backend;
}

int RunLoop(Engine& engine, SdlBackend& backend, const DesktopOptions& options) {
    std::clock_t cpuStart = std::clock();
    Clock::time_point wallStart = Clock::now();
    Loop loop(options, backend, engine);
    int result = loop.Run();
    if (!options.placeFile.empty())
        WriteWindowPlace(options.placeFile, loop.Place());
    if (!options.screenshot.empty()) {
        RenderTexture shot(backend.ScreenWidth(), backend.ScreenHeight(), 24);
        backend.RenderTo(engine, shot);
        if (SavePng(shot, options.screenshot))
            Log::Info("Screenshot written to " + options.screenshot.string());
        else
            result = 1;
    }
    char line[160];
    std::snprintf(line, sizeof line, "Rendered %d frames (%d presented) in %.2f s, CPU %.2f s",
                  backend.framesRendered(), backend.framesPresented(),
                  Seconds(Clock::now() - wallStart),
                  static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    Log::Info(line);
    engine.Quit();
    return result;
}

int RunDesktop(const DesktopOptions& options) {
    auto backend = OpenWindow(options);
    if (!backend)
        return 2;
    EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        Log::OpenFile(options.dataDir);
        engineOptions.prefs = std::make_unique<Prefs>(options.dataDir / "prefs.sqlite3");
    }
    int result = 1;
    {
        std::optional<SdlSystem> system;  // outlives the engine
        Engine engine(*backend, std::move(engineOptions));
        if (options.setup)
            options.setup(engine);
        // The device service the program brought, with the desktop's own clipboard.
        SystemServices* device = engine.services().system;
        if (device)
            engine.services().system = &system.emplace(*device);
        if (engine.LoadSceneNow(options.scene))
            result = RunLoop(engine, *backend, options);
        else
            engine.Quit();
        engine.services().system = device;
    }
    backend.reset();
    if (!options.dataDir.empty())
        Log::CloseFile();
    return result;
}

}  // namespace engine::sdl
