// How fast the simulator plays: whole greedy games (the figure of docs/sim.md), one frame of the
// game scene at rest, and a game-over capture recorded and then read. Build with TESSALY_BENCH=ON:
//   build-bench/bench/sim_speed [--benchmark_filter=Greedy] 2>/dev/null
// (the game's debug lines go to standard error).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/sim/sim_bots.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "platform/camera.h"
#include "platform/headless_backend.h"
#include "platform/texture.h"

namespace {

namespace fs = std::filesystem;
using tessaly_app::GameApp;
using tessaly_app::SimOptions;
using tessaly_app::sim::Json;
using tessaly_app::sim::SimSession;

// A folder of its own for the store, removed at the end.
class Folder {
  public:
    Folder() {
        path_ = fs::temp_directory_path() / ("tessaly-bench-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Greedy games on seeds 1 to N, as `tessaly sim --bot greedy --games N --seed 1` plays them;
// the counter is game seconds per wall second.
void GreedyGames(benchmark::State& state) {
    SimOptions options;
    options.bot = "greedy";
    options.games = static_cast<int>(state.range(0));
    options.seed = 1;
    double speed = 0;
    for (auto _ : state) {
        Folder folder;
        std::ostringstream out;
        if (tessaly_app::sim::RunBots(options, folder.path(), out) != 0) {
            state.SkipWithError("the bots did not finish");
            return;
        }
        std::istringstream lines(out.str());
        std::string line, last;
        while (std::getline(lines, line))
            last = line;
        speed = Json::parse(last)["summary"]["speed"].get<double>();
    }
    state.counters["game_s_per_wall_s"] = speed;
}
BENCHMARK(GreedyGames)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game scene at rest between moves: one frame of 1/60 s.
void FrameAtRest(benchmark::State& state) {
    Folder folder;
    engine::HeadlessBackend backend;
    GameApp app(backend, {folder.path(), 1, /*recordSystem=*/true});
    SimSession session(backend, app, nullptr);
    if (!session.Start()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    session.Frames(120);
    for (auto _ : state)
        session.Frame();
}
BENCHMARK(FrameAtRest);

// A capture as a game over takes it (render into the target, read into a texture) and, apart,
// the first read of its pixels, which paints the picture (what a share pays).
void Capture(benchmark::State& state) {
    Folder folder;
    engine::HeadlessBackend backend;
    GameApp app(backend, {folder.path(), 1, /*recordSystem=*/true});
    SimSession session(backend, app, nullptr);
    if (!session.Start()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    bool paint = state.range(0) != 0;
    engine::Engine& e = session.engine();
    auto target =
        std::make_shared<engine::RenderTexture>(backend.ScreenWidth(), backend.ScreenHeight(), 24);
    for (auto _ : state) {
        e.mainCamera().targetTexture = target;
        e.mainCamera().Render();
        e.mainCamera().targetTexture = nullptr;
        engine::Camera::active = target;
        engine::Texture picture(target->width(), target->height(), engine::TextureFormat::RGB24);
        engine::Camera::ReadPixels(picture, 0, 0, target->width(), target->height(), 0, 0);
        engine::Camera::active = nullptr;
        if (paint)
            benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(Capture)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
