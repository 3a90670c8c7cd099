// A player for the benchmarks: keeps the real game merging, frame after frame.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace bench {

// Builds merges on the board of the running "GameScene": it picks the highest piece, puts two
// more of its level beside it and lets the cascade run, climbing to the top level (which clears
// its block) and starting over on a board that has filled up. Pieces are put on tiles the way a
// drop puts them there (the generator and the drop handling are not in the scene yet); call
// Step before every frame.
class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(engine::Engine& engine) : engine_(engine) {}
    void Step();
    int merges() const { return merges_; }
    // Instead of climbing: lays out pieces of every level, earns two bombs, and some frames
    // later starts one merge, so that a picture taken a second after that shows a game in play.
    void Showcase();

  private:
    void Put(int row, int column, int level);
    int frame_ = 0;
    engine::Engine& engine_;
    int stamp_ = 0;
    int merges_ = 0;
    int wait_ = 0;
};

}  // namespace bench
