// A player for the benchmarks: keeps the real game merging, frame after frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class Engine;
}  // namespace engine

namespace bench {

// Plays "GameScene" through the pointer, as a person would: it drags the piece on offer (a single
// piece or a pair) onto the tiles where it joins the largest group of its level, so that merges
// and chains follow one another; it turns a pair with a tap when that fits it better, closes
// every card the game puts over the board (the review card, the rate prompt, a rewarded video, a
// panel: any control named "...-close" or "...-later" that is on screen), and taps "restart" when
// a game ends, so that it plays on for hours. Call Step before every frame; the input it queues
// is handled by that frame.
class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(engine::Engine& engine) : engine_(engine) {}
    void Step();
    // Drops made so far.
    int moves() const { return moves_; }
    // Games ended (restarts tapped) so far.
    int games() const { return games_; }
    // Cards closed so far, and among them review cards.
    int closed() const { return closed_; }
    int reviewsClosed() const { return reviewsClosed_; }
    // The control of the last card closed ("" before any).
    const std::string& lastClosed() const { return lastClosed_; }
    // Instead of playing: lays out pieces of every level, earns two bombs, half fills the trash,
    // sets a score and a best score, and some frames later starts one merge, so that a picture
    // taken a second after that shows a game in play with its stars bursting.
    void Showcase();

    // Taps the control of that name (a ControlId) where it is on screen.
    void Tap(const char* control);

  private:
    // Puts a piece on a tile as a drop does (for the showcase only).
    void Put(int row, int column, int level);
    // Chooses where the offer goes; false when it fits nowhere.
    bool Plan(engine::GameObject& offer);
    // Taps a point.
    void Press(engine::Vec2 at);
    // An object looked up by name: kept while it lives (the scene's controls live until the scene
    // is loaded again), and while there is none, looked for again only once the tree has changed
    // (a look-up walks the whole scene; the rewarded video's card comes and goes).
    struct Kept {
        engine::Ref<engine::GameObject> object;
        uint64_t searched = 0;  // the tree's version when none was found
    };
    engine::GameObject* Named(Kept& kept, const char* name);
    // The control on screen that closes a card, if any (its ControlId in *id).
    engine::GameObject* ShownCloser(const std::string** id);

    engine::Engine& engine_;
    int frame_ = 0;
    int stamp_ = 0;
    int moves_ = 0;
    int games_ = 0;
    int closed_ = 0;
    int reviewsClosed_ = 0;
    std::string lastClosed_;
    int wait_ = 0;
    // The drag in progress: frames left, from and to on screen.
    int dragFrame_ = -1;
    engine::Vec2 from_, to_;
    bool turn_ = false;  // the pair is to be turned before it is dragged
    Kept gameOverPanel_, startingTile_;
};

}  // namespace bench
