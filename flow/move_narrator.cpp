/*
 * Turns game events and frame-to-frame changes into announcements, all sent through Say. Refused
 * drops and power-ups are told as their event arrives; drops, deals and the game's end wait in
 * pending_ for the next Update. Update tells those in order, then compares the hint, trash, undo
 * and power-up state with what the last frame left in the members. DropFacts and PowerupLanded
 * work on copies of the cells, so telling a move does not change the board.
 */
#include "flow/move_narrator.h"

#include <algorithm>
#include <utility>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/sound_names.h"
#include "flow/announcements.h"
#include "flow/game_keeper.h"
#include "flow/game_over.h"
#include "flow/game_view.h"
#include "flow/hints.h"
#include "pieces/keyboard_play.h"
#include "pieces/powerup.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

// Compares the text, not the pointers; a null matches nothing, not even another null.
bool Is(const char* a, const char* b) {
    return a && b && std::string_view(a) == b;
}

MoveFact Fact(MoveFact::Kind kind) {
    MoveFact f;
    f.kind = kind;
    return f;
}

// The tiles a power-up of that kind clears when it goes off on (row, column).
rules::Coords Reach(PowerupType kind, int row, int column) {
    switch (kind) {
        case PowerupType::ClearRow:
            return rules::RowTiles(row);
        case PowerupType::ClearColumn:
            return rules::ColumnTiles(column);
        case PowerupType::ClearRowAndColumn: {
            // The crossing tile is in both the row and the column, so the column's copy is
            // skipped; otherwise a piece there would be counted twice by Pieces.
            rules::Coords tiles = rules::RowTiles(row);
            for (const BoardCoord& at : rules::ColumnTiles(column))
                if (at.row != row)
                    tiles.push_back(at);
            return tiles;
        }
        case PowerupType::Bomb:
            break;
    }
    return rules::Surrounding(row, column);
}

// Has to run before rules::Clear is applied to the same cells, or the pieces to be counted are
// already gone.
int Pieces(const rules::Cells& cells, const rules::Coords& tiles) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [&](const BoardCoord& at) {
        return !cells[at.row][at.column].empty();
    }));
}

}  // namespace

void MoveNarrator::Awake() {
    engine::Publish(*this);
    Subscribe<GameEvents::SoundWanted>(
        [this](const GameEvents::SoundWanted& sound) { OnSound(sound); });
    // Told now and not queued, so the focused tile is the one at the moment of the refusal.
    Subscribe<GameEvents::DropRefused>([this](const GameEvents::DropRefused&) {
        MoveFact f = Fact(MoveFact::Kind::Refused);
        // A key's drop lands on the focused tile; a finger's place is where it let go.
        if (const KeyboardPlay* keys = engine::Instance<KeyboardPlay>();
            keys && keys->tileFocused() && !keys->hiddenByPointer()) {
            f.row = keys->focusedTile().row;
            f.column = keys->focusedTile().column;
        }
        Say({f});
    });
    Subscribe<GameEvents::PieceDealt>(
        [this](const GameEvents::PieceDealt&) { pending_.push_back({Pending::Kind::Deal}); });
    Subscribe<GameEvents::GameEnded>(
        [this](const GameEvents::GameEnded&) { pending_.push_back({Pending::Kind::GameOver}); });
}

// Facts that give no text are neither kept nor sent.
void MoveNarrator::Say(MoveFacts facts) {
    std::string text = Announcement(facts);
    if (text.empty())
        return;
    // Dropping the oldest first keeps said_ at 64 entries or fewer.
    if (said_.size() >= kKept)
        said_.erase(said_.begin());
    said_.push_back(text);
    // The event carries references: the facts end with this call and the text may move when said_
    // next changes, so a subscriber has to copy what it wants to keep.
    engine::Emit(MoveAnnounced{said_.back(), facts});
}

void MoveNarrator::OnSound(const GameEvents::SoundWanted& sound) {
    GameBoard* board = engine::Instance<GameBoard>();
    if (!board)
        return;
    // Played as a piece lands, before it is put on its tile: the board as it was.
    if (Is(sound.name, SoundNames::DropPiece)) {
        // The cells and the score are captured here because both may have changed by the time
        // Update tells the drop.
        pending_.push_back(
            {Pending::Kind::Drop, board->Values(), GameStats::Instance().GetPlayerScore()});
        return;
    }
    // Played once the power-up lies on its tile, before it clears anything.
    if (Is(sound.name, SoundNames::BombPowerup) || Is(sound.name, SoundNames::OtherPowerup))
        PowerupLanded();
}

// Relies on OnSound having found a board. It stops at the first tile, row by row, that carries a
// power-up, and works out the clearing ahead of the board.
void MoveNarrator::PowerupLanded() {
    GameBoard* board = engine::Instance<GameBoard>();
    for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c) {
            Tile* tile = board->GetTileAt(r, c);
            if (!tile || !tile->powerUp)
                continue;
            const PowerupType kind = tile->powerUp->GetPowerupType();
            rules::Cells cells = board->Values();
            const rules::Coords reach = Reach(kind, r, c);
            const int cleared = Pieces(cells, reach);
            const int points = rules::Clear(cells, reach);
            MoveFact used = Fact(MoveFact::Kind::PowerupUsed);
            used.powerup = kind;
            used.row = r;
            used.column = c;
            MoveFact gone = Fact(MoveFact::Kind::Cleared);
            gone.count = cleared;
            MoveFact score = Fact(MoveFact::Kind::Score);
            // The points are not yet in the player's score, so they are added: a score of 200 with
            // 30 points to come is told as 230.
            score.score = GameStats::Instance().GetPlayerScore() + points;
            Say({used, gone, score});
            return;
        }
}

MoveFacts MoveNarrator::DropFacts(const rules::Cells& before, const rules::Cells& after,
                                  long long score) {
    MoveFacts facts;
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
            if (before[r][c].empty() && !after[r][c].empty()) {
                MoveFact f = Fact(MoveFact::Kind::Placed);
                f.row = r;
                f.column = c;
                // Cells count levels from 0 and announcements from 1, so a cell of level 0 is told
                // as level 1. A drop that fills two tiles gives two Placed facts.
                f.level = after[r][c].level + 1;
                facts.push_back(f);
            }
    // The cascade as the board plays it: one group a pass, the lowest level first, onto the tile
    // with the highest stamp; the top level clears its block and earns a bomb.
    rules::Cells cells = after;
    // Groups are searched afresh on each pass because a merged piece may complete another group.
    // The loop ends when none is left.
    for (;;) {
        std::vector<rules::Coords> groups = rules::FindGroups(cells);
        if (groups.empty())
            break;
        rules::Coords group = groups.front();
        const size_t receiving = rules::ReceivingIndex(cells, group);
        const BoardCoord at = group[receiving];
        const int level = cells[at.row][at.column].level;
        MoveFact merged = Fact(MoveFact::Kind::Merged);
        merged.count = static_cast<int>(group.size());
        merged.level = level + 1;
        // Three pieces of cell level 2 are told as count 3, level 3, result 4. A result of 0 marks
        // a top-level merge, which leaves no higher piece.
        merged.result = level < rules::kTopLevel ? level + 2 : 0;
        facts.push_back(merged);
        // The receiving tile leaves the group so that Clear spares it; its points are added
        // separately through ReceivingPoints.
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(receiving));
        score += rules::Clear(cells, group) + rules::ReceivingPoints(level);
        if (level < rules::kTopLevel) {
            // Just the level goes up. The tile keeps its stamp, which the next pass may need to
            // choose the receiving tile.
            cells[at.row][at.column].level = level + 1;
            continue;
        }
        const rules::Coords block = rules::Surrounding(at.row, at.column);
        MoveFact cleared = Fact(MoveFact::Kind::Cleared);
        // Counted after the group's other pieces are gone, so pieces already told as merged are
        // not told again as cleared.
        cleared.count = Pieces(cells, block);
        facts.push_back(cleared);
        score += rules::Clear(cells, block);
        facts.push_back(Fact(MoveFact::Kind::BombEarned));
    }
    MoveFact total = Fact(MoveFact::Kind::Score);
    total.score = score;
    facts.push_back(total);
    return facts;
}

void MoveNarrator::Tell(const Pending& pending) {
    switch (pending.kind) {
        case Pending::Kind::Drop:
            // The board may have gone since the drop was queued; then nothing is told.
            if (GameBoard* board = engine::Instance<GameBoard>())
                Say(DropFacts(pending.before, board->Values(), pending.score));
            return;
        case Pending::Kind::Deal: {
            // Read now and not when the event came, so the offer is the one on show.
            const GameView view = ReadGameView();
            // The generator deals on after the game has ended; the next game's first deal is
            // told.
            if (view.offer <= 0 || view.gameOver)
                return;
            MoveFact f = Fact(MoveFact::Kind::Dealt);
            f.level = view.offer;
            f.second = view.offerSecond;
            Say({f});
            return;
        }
        case Pending::Kind::GameOver: {
            MoveFact f = Fact(MoveFact::Kind::GameOver);
            // The stats' score stands in when there is no GameOver component; otherwise the
            // panel's own score is told, so that the two agree.
            f.score = GameStats::Instance().GetPlayerScore();
            if (const GameOver* over = engine::Instance<GameOver>()) {
                f.score = over->score;
                f.newBest = over->newBest && over->newBest->activeSelf();
            }
            Say({f});
            return;
        }
    }
}

void MoveNarrator::Update() {
    std::vector<Pending> pending;
    // Swapping empties pending_ before anything is told. An event raised by a subscriber during
    // Tell is queued for the next Update and cannot disturb the vector being walked.
    pending.swap(pending_);
    for (const Pending& p : pending)
        Tell(p);
    const GameView view = ReadGameView();
    const Hints* hints = engine::Instance<Hints>();
    const GameKeeper* keeper = engine::Instance<GameKeeper>();
    const int hint = hints ? hints->Showing() : -1;
    const int undos = keeper ? keeper->undos() : 0;
    // The first Update just records. Without this, a game that starts with trash already used
    // would have it announced as new.
    if (seen_) {
        // A hint is told when its number changes, not on each frame it stays up. Hiding it sets
        // hint_ back to -1, so the same hint is told again if it returns.
        if (hint >= 0 && hint != hint_ && hints->text) {
            MoveFact f = Fact(MoveFact::Kind::Hint);
            f.text = hints->text->text;
            Say({f});
        }
        // Just a rise counts, so a counter falling back to 0 says nothing. Two undos between
        // frames give one announcement.
        if (view.trashUsed > trashUsed_) {
            MoveFact f = Fact(MoveFact::Kind::Trashed);
            f.count = view.trashUsed;
            Say({f});
        }
        if (undos > undos_)
            Say({Fact(MoveFact::Kind::Undone)});
        if (view.powerupWaiting && !powerupWaiting_) {
            MoveFact f = Fact(MoveFact::Kind::PowerupDealt);
            f.powerup = view.powerup;
            Say({f});
        }
    }
    seen_ = true;
    hint_ = hint;
    trashUsed_ = view.trashUsed;
    undos_ = undos;
    powerupWaiting_ = view.powerupWaiting;
}

}  // namespace Velmora::Tessaly
