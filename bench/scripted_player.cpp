#include "scripted_player.h"
#include "core/store_keys.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cmath>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "scenes/piece_templates.h"

using namespace Velmora::Tessaly;

namespace bench {

namespace {

constexpr int N = NUM_OF_TILES_PER_LINE;
// Frames between one move's end and the next move: a player's pace.
constexpr int kPause = 12;

// Frames of a drag from the offer to its tile: a quick hand.
constexpr int kDragFrames = 8;

// Frames after a tap that closes a card, longer than any card takes to slide away (0.35 s): a
// second tap while it goes would start its way out again.
constexpr int kCloseWait = 60;

int LevelAt(GameBoard& board, int r, int c) {
    Tile* t = board.GetTileAt(r, c);
    return t && t->gamePiece ? static_cast<int>(t->gamePiece->pieceValue) : -1;
}

// How good a cell of level L is at (r, c): the group it would make there (a merge when three or
// more), then the room around it. `also` is a cell placed at the same time (the pair's other).
int Score(GameBoard& board, int r, int c, int level, int ar = -1, int ac = -1, int alevel = -1) {
    auto at = [&](int rr, int cc) {
        if (rr == r && cc == c)
            return level;
        if (rr == ar && cc == ac)
            return alevel;
        return LevelAt(board, rr, cc);
    };
    bool seen[N][N] = {};
    int stack[N * N][2], top = 0, group = 0;
    stack[top][0] = r;
    stack[top++][1] = c;
    seen[r][c] = true;
    while (top > 0) {
        --top;
        int rr = stack[top][0], cc = stack[top][1];
        ++group;
        const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (auto& s : steps) {
            int nr = rr + s[0], nc = cc + s[1];
            if (GameBoard::ValidTile(nr, nc) && !seen[nr][nc] && at(nr, nc) == level) {
                seen[nr][nc] = true;
                stack[top][0] = nr;
                stack[top++][1] = nc;
            }
        }
    }
    int room = 0;
    const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (auto& s : steps)
        if (GameBoard::ValidTile(r + s[0], c + s[1]) && at(r + s[0], c + s[1]) < 0)
            ++room;
    return (group >= 3 ? 100 : 0) + group * 10 + room;
}

engine::Vec2 CentreOf(const engine::GameObject& obj) {
    return obj.transform().position().xy();
}

// Where a tap lands on a control: the middle of its rectangle on screen (its pivot may lie
// elsewhere, as a button's laid out in a row does).
engine::Vec2 MiddleOf(const engine::GameObject& obj) {
    const auto corners = obj.transform().GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A control that closes a card or a panel and leaves the game as it was: "review-close",
// "rate-later", "ad-close", "options-close", and those of panels to come.
bool Closes(const std::string& id) {
    return EndsWith(id, "-close") || EndsWith(id, "-later");
}

}  // namespace

void ScriptedPlayer::Tap(const char* control) {
    engine_.ForEachObject([&](engine::GameObject& obj) {
        auto* id = obj.GetComponent<Velmora::Tessaly::ControlId>();
        if (id && id->id == control && obj.activeInHierarchy()) {
            engine_.input().Press(MiddleOf(obj));
            engine_.input().Release(MiddleOf(obj));
        }
    });
}

namespace {

// Where a pair's second cell lands from its first at a turn of the holder: 0 right, 270 below,
// 180 left, 90 above. A tap turns the holder by -90 degrees.
void SecondCell(int turn, int& dr, int& dc) {
    dr = turn == 270 ? 1 : turn == 90 ? -1 : 0;
    dc = turn == 0 ? 1 : turn == 180 ? -1 : 0;
}

}  // namespace

bool ScriptedPlayer::Plan(engine::GameObject& offer) {
    GameBoard& board = *engine::Instance<GameBoard>();
    int best = -1, br = 0, bc = 0;
    engine::GameObject* grab = &offer;
    turn_ = false;
    if (auto* pair = offer.GetComponent<TwoPiece>()) {
        // The first cell is grabbed. The pair is dropped as it lies, or after one tap turns it.
        if (!pair->piece1 || !pair->piece2)
            return false;
        int now = static_cast<int>(std::lround(
                      engine::NormalizeDegrees(offer.transform().localEulerAngles.z) / 90)) %
                  4 * 90;
        int l1 = static_cast<int>(pair->piece1->GetComponent<GamePiece>()->pieceValue);
        int l2 = static_cast<int>(pair->piece2->GetComponent<GamePiece>()->pieceValue);
        for (int taps = 0; taps < 2; ++taps) {
            int dr, dc;
            SecondCell((now + 270 * taps) % 360, dr, dc);
            for (int r = 0; r < N; ++r)
                for (int c = 0; c < N; ++c) {
                    int r2 = r + dr, c2 = c + dc;
                    if (!board.CanPlacePieceOnTile(r, c) || !board.CanPlacePieceOnTile(r2, c2))
                        continue;
                    // A tap costs a little: the pair is dropped as it lies when that is as good.
                    int score = Score(board, r, c, l1, r2, c2, l2) +
                                Score(board, r2, c2, l2, r, c, l1) - taps;
                    if (score > best) {
                        best = score;
                        br = r;
                        bc = c;
                        turn_ = taps == 1;
                    }
                }
        }
        grab = pair->piece1.get();
    } else if (auto* piece = offer.GetComponent<GamePiece>()) {
        int level = static_cast<int>(piece->pieceValue);
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (board.CanPlacePieceOnTile(r, c)) {
                    int score = Score(board, r, c, level);
                    if (score > best) {
                        best = score;
                        br = r;
                        bc = c;
                    }
                }
    }
    if (best < 0)
        return false;
    from_ = CentreOf(*grab);
    to_ = CentreOf(board.GetTileAt(br, bc)->gameObject());
    return true;
}

void ScriptedPlayer::Press(engine::Vec2 at) {
    engine_.input().Press(at);
    engine_.input().Release(at);
}

engine::GameObject* ScriptedPlayer::ShownCloser(const std::string** id) {
    // The engine keeps the list of controls until the tree changes.
    for (engine::Component* c : engine_.ComponentsOfType(&engine::detail::kTypeTag<ControlId>)) {
        const auto& control = *static_cast<ControlId*>(c);
        engine::GameObject& obj = control.gameObject();
        if (!Closes(control.id) || !obj.activeInHierarchy() || obj.markedForDestroy())
            continue;
        // Only one a tap would reach: a card opened under another (the rate prompt under the
        // game-over panel) waits until what covers it has gone.
        for (engine::GameObject* hit = engine_.input().Raycast(MiddleOf(obj)); hit;
             hit = hit->parent())
            if (hit == &obj) {
                *id = &control.id;
                return &obj;
            }
    }
    return nullptr;
}

engine::GameObject* ScriptedPlayer::Named(Kept& kept, const char* name) {
    if (!kept.object && kept.searched != engine_.treeVersion()) {
        kept.object = engine_.Find(name);
        kept.searched = engine_.treeVersion();
    }
    return kept.object.get();
}

void ScriptedPlayer::Step() {
    GameBoard* board = engine::Instance<GameBoard>();
    if (!board || !board->ready())
        return;
    if (dragFrame_ >= 0) {
        // Press, move in steps, let go over the tile.
        if (dragFrame_ == 0)
            engine_.input().Press(from_);
        else if (dragFrame_ <= kDragFrames)
            engine_.input().Move(from_ +
                                 (to_ - from_) * (static_cast<float>(dragFrame_) / kDragFrames));
        else
            engine_.input().Release(to_);
        if (++dragFrame_ > kDragFrames + 1) {
            dragFrame_ = -1;
            ++moves_;
            wait_ = kPause;
        }
        return;
    }
    // A pause counts down before anything is looked at: the player's own cost should not weigh
    // on the game's figures.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // While the board merges nothing is looked for (a card that opens meanwhile waits for the
    // end of the merge): the player's own cost should not weigh on the game's figures.
    if (board->AreTilesMerging())
        return;
    const std::string* id = nullptr;
    if (engine::GameObject* close = ShownCloser(&id)) {
        // A card over the board (the review card and the rate prompt after a restart, a rewarded
        // video asked for by a full trash, a panel): closed as soon as it lets go.
        Press(MiddleOf(*close));
        ++closed_;
        lastClosed_ = *id;
        if (*id == "review-close")
            ++reviewsClosed_;
        wait_ = kCloseWait;
        return;
    }
    if (engine::GameObject* panel = Named(gameOverPanel_, "GameOverPanel");
        panel && panel->activeInHierarchy()) {
        Tap("restart");
        ++games_;
        wait_ = 4 * kPause;
        return;
    }
    engine::GameObject* start = Named(startingTile_, "StartingTile");
    engine::GameObject* offer = start ? start->GetChild(2) : nullptr;
    if (!offer || !Plan(*offer))
        return;  // nothing on offer yet, or a full board: the game is about to end
    if (turn_) {
        // One tap turns the pair a quarter; the plan is made again once it lies so.
        Press(CentreOf(*offer->GetComponent<TwoPiece>()->piece1));
        wait_ = kPause / 2;
        return;
    }
    dragFrame_ = 0;
}

void ScriptedPlayer::Put(int row, int column, int level) {
    Tile* tile = engine::Instance<GameBoard>()->GetTileAt(row, column);
    engine::GameObject& obj = engine_.Instantiate(
        SinglePieceTemplate(), tile->transform().position(), engine_.Find("Canvas"));
    GamePiece& piece = *obj.GetComponent<GamePiece>();
    piece.InitialPieceValue(static_cast<PieceValue>(level));
    // As a drop does: the tile takes the piece, centred, no longer draggable, stamped.
    obj.SetParent(&tile->gameObject(), true);
    obj.transform().localScale = {1, 1, 1};  // as the generator sets it once on its tile
    tile->gamePiece = &piece;
    piece.CenterImage();
    piece.transform().SetPosition(tile->transform().position());
    piece.SetIsGamePieceDraggable(false);
    piece.idNum = ++stamp_;
}

void ScriptedPlayer::Showcase() {
    GameBoard* board = engine::Instance<GameBoard>();
    if (!board || !board->ready())
        return;
    ++frame_;
    if (frame_ == 5) {
        // Every level once at least, no three alike touching.
        const char* rows[N] = {".1.2.", "3.4.1", ".253.", "6.1.4", ".7.2."};
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (rows[r][c] != '.')
                    Put(r, c, rows[r][c] - '1');
        if (ExtraManager* tools = engine::Instance<ExtraManager>()) {
            tools->AddBomb();
            tools->AddBomb();
            // One piece thrown away already: the trash meter half full.
            tools->trashNum = 5;
            tools->SetSlider(5);
        }
        // Some way into a game, with a best score from an earlier one.
        GameStats::Instance().playerScore = 4860;
        engine_.prefs().SetInt(StoreKeys::TopScore, 12450);
        if (UIManager* ui = engine::Instance<UIManager>()) {
            ui->SetScore(4860);
            ui->SetTopScore();
        }
    }
    if (frame_ == 40) {
        // Two more fours beside the fours of the second row: the three slide onto the newest,
        // puff, rise to five and burst into stars.
        Put(0, 2, 3);
        Put(1, 3, 3);
        board->MatchAndClear();
    }
}

}  // namespace bench
