// Tells what each move did, once, as it happens: the facts of the move (core/move_facts.h) as one
// short text in the game's language (flow/announcements.h), sent as a MoveAnnounced event to
// whatever speaks it (the page's live region, the desktop's spoken moves).
#pragma once

#include <string>
#include <vector>

#include "board/board_rules.h"
#include "core/game_events.h"
#include "core/move_facts.h"
#include "platform/component.h"

namespace Velmora::Tessaly {

// Sent once for each announcement, in the frame it is made.
struct MoveAnnounced {
    const std::string& text;
    const MoveFacts& facts;
};

// On the game scene. Until the rules give each move's timeline, it works the facts out from what
// the game already tells: the drop's sound (a piece or a power-up landed) with the board before
// and after the drop, whose cascade it plays out with the board's own rules
// (board/board_rules.h) for the merges, clearings, bombs and points; a refused drop's event; each
// deal; the end of the game; and, looked at every frame, a hint shown, the trash used and an
// undo. Nothing is announced twice: each fact belongs to the one event that made it.
class MoveNarrator final : public engine::Component {
  public:
    // Publishes this component: engine::Instance<MoveNarrator>().
    void Awake() override;
    void Update() override;

    // The announcements made so far, oldest first (the latest kKept).
    const std::vector<std::string>& said() const { return said_; }
    static constexpr size_t kKept = 64;

    // The facts of a drop that turned the board `before` into `after` (the cascade not yet
    // played), with `score` the score before it: the pieces placed, then each pass of the
    // cascade and the score it ends with.
    static MoveFacts DropFacts(const rules::Cells& before, const rules::Cells& after,
                               long long score);

  private:
    void Say(MoveFacts facts);
    void OnSound(const GameEvents::SoundWanted& sound);
    void PowerupLanded();
    // What an event left to tell once the frame's input and steps are done (the piece lies on
    // its tiles, the dealt piece is on offer, the game-over panel has its score): told in the
    // order the events came, at the next Update.
    struct Pending {
        enum class Kind { Drop, Deal, GameOver } kind;
        rules::Cells before{};
        long long score = 0;
    };
    void Tell(const Pending& pending);
    std::vector<Pending> pending_;

    std::vector<std::string> said_;
    // What Update compares with the frame before.
    int hint_ = -1;
    int trashUsed_ = 0;
    int undos_ = 0;
    bool powerupWaiting_ = false;
    bool seen_ = false;
};

}  // namespace Velmora::Tessaly
