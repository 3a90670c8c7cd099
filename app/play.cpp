// Running the game for a player: the desktop window when this build has one.
#include <chrono>
#include <string>
#include <system_error>

#include "app/app_options.h"
#include "app/game_app.h"
#include "platform/data_dir.h"
#include "platform/log.h"
#include "platform/sim/local_system.h"

#if TESSALY_HAS_SPEECH
#include "platform/speech/speech_dispatcher.h"
#endif
#if TESSALY_HAS_SDL
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/folder_lock.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/raise_call.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_system.h"
#endif

namespace tessaly_app {

int RunPlay(const AppOptions& options) {
#if TESSALY_HAS_SDL
    // One window per data folder, settled before any window opens.
    // A second start is often from the menu, where standard error is not seen: what stops it
    // is shown in a message box too.
    std::unique_ptr<engine::sdl::FolderLock> folderLock;
    std::string lockProblem;
    switch (
        engine::sdl::FolderLock::Take(engine::DataDir(options.dataDir), folderLock, lockProblem)) {
        case engine::sdl::FolderLock::Result::HeldElsewhere: {
            std::string line = "Tessaly is already open on the data folder " +
                               engine::DataDir(options.dataDir).string() +
                               "; close that window first (this one exits)";
            engine::Log::Error(line);
            // The open window comes to the front where the window system lets it; otherwise
            // the line is shown in a message box too.
            const auto answer = engine::sdl::AskToRaise(engine::DataDir(options.dataDir));
            if (answer == engine::sdl::RaiseAnswer::CannotRaise)
                engine::Log::Error(engine::sdl::RaiseAnswerText(answer));
            else if (answer == engine::sdl::RaiseAnswer::Raised)
                engine::Log::Info(engine::sdl::RaiseAnswerText(answer));
            if (answer != engine::sdl::RaiseAnswer::Raised)
                engine::sdl::ShowMessageBox(answer == engine::sdl::RaiseAnswer::CannotRaise
                                                ? line + ". " + engine::sdl::RaiseAnswerText(answer)
                                                : line);
            return 1;
        }
        case engine::sdl::FolderLock::Result::Refused:
            engine::sdl::TellPlayer(lockProblem);
            return 1;
        case engine::sdl::FolderLock::Result::Held:
            break;  // a lockProblem is said once the log file is open: no other copy can play
    }
    GameAppOptions game;
    game.dataDir = engine::DataDir(options.dataDir);
    // The player's own profile shares into the player's pictures folder; a data folder named on
    // the command line (a second profile, a test) keeps its pictures inside it.
    if (!options.dataDir)
        game.picturesDir = engine::PicturesDir();
    std::error_code ec;
    std::filesystem::create_directories(game.dataDir, ec);
    // The log file keeps every line from the window's opening on; the terminal shows only what
    // went wrong, unless asked for everything.
    engine::Log::OpenFile(game.dataDir);
    if (!lockProblem.empty())
        engine::Log::Error(lockProblem);
    if (!options.verbose)
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::sdl::DesktopOptions desktop;
    desktop.frames = options.frames;
    desktop.quitAfter = options.quitAfter;
    desktop.placeFile = game.dataDir / "window.txt";
    desktop.raiseFolder = game.dataDir;
    auto window = engine::sdl::OpenWindow(desktop);
    if (!window)
        return 2;
    game.seed =
        options.seedGiven
            ? options.seed
            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
#if TESSALY_HAS_SPEECH
    // Spoken moves through the speech service screen readers use, connected in the background.
    engine::SpeechDispatcher speech;
    game.speech = &speech;
#endif
    GameApp app(*window, game);
    // The local device services, with the desktop's own clipboard.
    engine::sdl::SdlSystem system(app.system());
    app.engine().services().system = &system;
    int result = 1;
    if (app.LoadGame())
        result = engine::sdl::RunLoop(app.engine(), *window, desktop);
    else
        engine::Log::Error("The game scene could not be loaded");
    app.engine().services().system = &app.system();
    return result;
#else
    (void)options;
    engine::Log::Error(
        "This build has no desktop window (it was built without SDL2); run "
        "`tessaly sim` to play without one");
    return 2;
#endif
}

}  // namespace tessaly_app
