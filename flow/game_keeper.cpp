/*
 * Keeps the running game in the player prefs so that it can be resumed, and lets the player take
 * back one move. Start rebuilds a stored game; after that Update watches for the board to come to
 * rest, takes its values with Capture, sets aside the state before a move for Undo and writes the
 * new one. Three pairs of text and values carry this: rest_ for the last settled state, before_
 * for the one undo returns to, written_ for the one stored. An empty text means that its pair
 * holds nothing. Hold and Forget set forgotten_, which stops saving and undo alike.
 */
#include "flow/game_keeper.h"

#include <cmath>

#include "board/game_board.h"
#include "core/game_events.h"
#include "core/game_session.h"
#include "core/game_stats.h"
#include "flow/game_over.h"
#include "flow/stats_panel.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/powerup_dealer.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

// A restored piece lies on the board: once its own start has made it draggable, it is not.
class RestoredPiece final : public engine::Component {
  public:
    void Start() override {
        if (GamePiece* piece = gameObject().GetComponent<GamePiece>())
            piece->SetIsGamePieceDraggable(false);
    }
};

// An object marked for destruction can still hang under its parent, so it is counted as gone here.
bool Alive(const engine::GameObject* obj) {
    return obj && !obj->markedForDestroy();
}

// The holder's turn as 0, 90, 180 or 270.
int TurnOf(const engine::GameObject& holder) {
    // Rounding to whole quarters absorbs small float errors. The remainder keeps the sign in C++,
    // so one tap of -90 gives -1; adding 4 makes it 3, which is 270. A full -360 gives 0.
    int quarter = static_cast<int>(std::lround(holder.transform().localRotationZ() / 90.0f)) % 4;
    return (quarter + 4) % 4 * 90;
}

PowerupDealer* Dealer() {
    engine::GameObject* canvas = engine::Find("Canvas");
    return canvas ? canvas->GetComponent<PowerupDealer>() : nullptr;
}

}  // namespace

void GameKeeper::Awake() {
    engine::Publish(*this);
}

void GameKeeper::Start() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (!prefs.HasKey(kKey))
        return;
    // A key that holds a number reads as no text.
    std::string text = prefs.GetString(kKey);
    std::string error;
    std::optional<SavedGame> game = FromText(text, &error);
    if (!game) {
        engine::Log::Error("GameKeeper: the saved game cannot be resumed (" + error +
                           "); it is kept under \"" + std::string(kSetAsideKey) +
                           "\" and a new game starts");
        // An empty text here may mean that the key holds a number, so the number is kept instead.
        // The copy is made before the key is deleted, so the old content is not lost.
        prefs.SetString(kSetAsideKey, text.empty() ? std::to_string(prefs.GetInt(kKey)) : text);
        prefs.DeleteKey(kKey);
        prefs.Save();
        return;
    }
    Restore(*game);
    // The stored text counts as both written and settled, so the first Update after a resume finds
    // no change, writes nothing and offers no undo.
    written_ = text;
    writtenGame_ = *game;
    rest_ = text;
    restGame_ = *game;
    resumed_ = true;
}

namespace {
// Whether the game went from `from` to `to` by a move of the player's: cells were dealt (a drop,
// a trash use, a restart), a bomb or power-up was used, or the score fell (only a restart does
// that). A reward (the trash emptied, a bomb granted) is none.
bool IsMove(const SavedGame& from, const SavedGame& to) {
    // Dealing is tested by inequality, as a restart can lower the count. Going from 2 bombs to 1
    // is a move, from 1 to 2 a reward; a power-up below 0 means that none is waiting.
    return to.totalPieces != from.totalPieces || to.bombNum < from.bombNum ||
           (from.powerup >= 0 && to.powerup < 0) || to.score < from.score;
}
}  // namespace

void GameKeeper::Update() {
    if (forgotten_)
        return;
    const GameOver* over = engine::Instance<GameOver>();
    if (over && over->gameIsOver) {
        engine::Prefs& prefs = engine::PlayerPrefs();
        if (prefs.HasKey(kKey)) {
            prefs.DeleteKey(kKey);
            prefs.Save();
        }
        // A game that ended never comes back, by a resume or an undo.
        written_.clear();
        // Emptied before SettleRestart runs: with nothing left to undo, a game still held from a
        // restart is counted there at once.
        rest_.clear();
        before_.clear();
        SettleRestart();
        ShowUndo();
        return;
    }
    if (AtRest()) {
        // Compared as values: the text is made only when the game has changed.
        SavedGame now = Capture();
        // An empty rest_ means that no settled state is known yet, so restGame_ must not be
        // compared.
        if (rest_.empty() || !(now == restGame_)) {
            if (!rest_.empty() && IsMove(restGame_, now)) {
                // Copied before rest_ is overwritten below; the other way round, undo would lead
                // back to the state the player is already in.
                before_ = rest_;
                beforeGame_ = restGame_;
            } else {
                // A first rest or a reward leaves nothing to undo, so an undo cannot reach back
                // past a reward and take it away.
                before_.clear();
            }
            rest_ = ToText(now);
            restGame_ = now;
            SettleRestart();
        }
    }
    // Called whether or not the state changed; SaveNow itself turns down a game that is moving or
    // already written.
    SaveNow();
    ShowUndo();
}

bool GameKeeper::CanUndo() const {
    // Asks for rest as well, so that the scene is not cleared in the middle of a drag or a merge.
    return !forgotten_ && !before_.empty() && AtRest();
}

bool GameKeeper::Undo() {
    if (!CanUndo())
        return false;
    // Undone before the new game's first move, a restart ended nothing: the game goes on and
    // counts in the statistics once, when it ends.
    if (StatsPanel* stats = engine::Instance<StatsPanel>())
        stats->DropHeldGame();
    restartRested_ = false;
    // Restore only adds pieces, so the scene has to be emptied first or old and new pieces would
    // share the tiles.
    ClearScene();
    Restore(beforeGame_);
    // Makes the restored state the settled one. Otherwise the next Update would see the piece
    // count go from, say, 13 back to 12, take that for a move and offer the undone state as an
    // undo.
    rest_ = before_;
    restGame_ = beforeGame_;
    // Only one step is kept, so a second undo has to wait for another move.
    before_.clear();
    ++undos_;
    SaveNow();
    ShowUndo();
    return true;
}

// Decides when a game ended by a restart enters the statistics. At the first rest after the
// restart it stays held, because undo can still bring it back. At the next change, or at game
// over, undo no longer leads to it and it is counted. With nothing to undo it is counted straight
// away.
void GameKeeper::SettleRestart() {
    StatsPanel* stats = engine::Instance<StatsPanel>();
    if (!stats || !stats->holdsGame()) {
        restartRested_ = false;
        return;
    }
    // The first rest after a restart is the new game, with the old one as what undo brings back.
    if (!restartRested_ && !before_.empty()) {
        restartRested_ = true;
        return;
    }
    stats->CountHeldGame();
    restartRested_ = false;
}

void GameKeeper::ClearScene() {
    // Off its parent at once, so the places read free for the restored game.
    auto takeAway = [](engine::GameObject* obj) {
        if (!obj)
            return;
        // Destroying only marks the object, while the loops below run until the child count falls;
        // without this step they would not end. It comes before the mark is tested, so objects
        // already marked are detached too.
        obj->SetParent(nullptr, true);
        if (!obj->markedForDestroy())
            engine::Destroy(*obj);
    };
    if (GameBoard* board = engine::Instance<GameBoard>())
        for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
            for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
                if (Tile* tile = board->GetTileAt(r, c)) {
                    if (GamePiece* piece = tile->gamePiece.get())
                        takeAway(&piece->gameObject());
                    // Cleared as well, since the tile's reference is separate from the parent link
                    // and Capture goes by the reference.
                    tile->gamePiece = nullptr;
                }
    if (GeneratePieces* generator = engine::Instance<GeneratePieces>()) {
        // The first two children belong to the tile itself; what is on offer starts at index 2, as
        // AtRest and Capture also assume.
        if (engine::GameObject* tile = generator->startingTile.get())
            while (tile->childCount() > 2)
                takeAway(tile->GetChild(2));
        if (engine::GameObject* tile = generator->powerupTile.get())
            while (tile->childCount() > 0)
                takeAway(tile->GetChild(0));
    }
    if (ExtraManager* tools = engine::Instance<ExtraManager>())
        if (engine::GameObject* holder = tools->holder.get())
            while (holder->childCount() > 0)
                takeAway(holder->GetChild(0));
}

void GameKeeper::ShowUndo() {
    if (!undoControl)
        return;
    bool can = CanUndo();
    // Only on a change: a picture that is set is drawn again.
    float alpha = can ? 1.0f : 0.4f;
    if (auto* image = undoControl->GetComponent<engine::Image>(); image && image->color.a != alpha)
        image->color.a = alpha;
}

void GameKeeper::OnApplicationPause(bool paused) {
    // Update saves at rest anyway, so this matters for a change made since. In the middle of a
    // move SaveNow refuses, and the stored game remains the last settled one.
    if (paused && !forgotten_)
        SaveNow();
}

// True only when the state can be written down whole: the board is ready, the game is not over, no
// merge, check or clearing is under way, nothing is being dragged and a live piece is on offer.
// The last condition covers the gap between a drop and the next deal.
bool GameKeeper::AtRest() const {
    GameBoard* board = engine::Instance<GameBoard>();
    GeneratePieces* generator = engine::Instance<GeneratePieces>();
    if (!board || !board->ready() || !generator || !generator->startingTile)
        return false;
    const GameOver* over = engine::Instance<GameOver>();
    if (over && over->gameIsOver)
        return false;
    if (board->AreTilesMerging() || board->DoubleChecksRunning() > 0 ||
        board->TopLevelClearingsPending() > 0 || engine().input().dragging())
        return false;
    engine::GameObject& tile = *generator->startingTile;
    return tile.childCount() > 2 && Alive(tile.GetChild(2));
}

SavedGame GameKeeper::Capture() const {
    SavedGame g;
    if (GameBoard* board = engine::Instance<GameBoard>()) {
        for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
            for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
                Tile* tile = board->GetTileAt(r, c);
                GamePiece* piece = tile ? tile->gamePiece.get() : nullptr;
                // A tile whose piece is on its way out is left as an empty cell.
                if (piece && Alive(&piece->gameObject()))
                    g.cells[r][c] = {ToIndex(piece->pieceValue), piece->idNum};
            }
        g.highestMergeLevelAchieved = board->highestMergeLevelAchieved;
    }
    if (GeneratePieces* generator = engine::Instance<GeneratePieces>()) {
        engine::GameObject* tile = generator->startingTile.get();
        engine::GameObject* offer = tile && tile->childCount() > 2 ? tile->GetChild(2) : nullptr;
        if (Alive(offer)) {
            if (TwoPiece* two = offer->GetComponent<TwoPiece>()) {
                g.offer = SavedGame::Offer::Pair;
                // A pair keeps its levels in the order of piece1 and piece2, and Restore deals
                // them in that order; swapped, the stored turn would put them in each other's
                // place.
                g.offerLevels[0] = ToIndex(two->piece1->GetComponent<GamePiece>()->pieceValue);
                g.offerLevels[1] = ToIndex(two->piece2->GetComponent<GamePiece>()->pieceValue);
                g.offerTurn = TurnOf(*offer);
            } else if (GamePiece* piece = offer->GetComponent<GamePiece>()) {
                g.offer = SavedGame::Offer::Single;
                g.offerLevels[0] = ToIndex(piece->pieceValue);
            }
        }
        engine::GameObject* tileOfPowerup = generator->powerupTile.get();
        for (int i = 0; tileOfPowerup && i < tileOfPowerup->childCount(); ++i) {
            engine::GameObject* child = tileOfPowerup->GetChild(i);
            if (Powerup* p = Alive(child) ? child->GetComponent<Powerup>() : nullptr)
                g.powerup = static_cast<int>(p->powerupType);
        }
    }
    if (ExtraManager* tools = engine::Instance<ExtraManager>()) {
        g.trashNum = tools->trashNum;
        g.bombNum = tools->bombNum;
    }
    g.score = GameStats::Instance().playerScore;
    g.totalPieces = GeneratePieces::totalPieces();
    if (PowerupDealer* dealer = Dealer()) {
        PowerupDealer::Round round = dealer->round();
        g.dealerNextAt = round.nextAt;
        g.dealerLastCount = round.lastCount;
        g.dealerTurn = round.turn;
    }
    // Stored so that a resumed or undone game goes on drawing the same random numbers it would
    // have drawn.
    g.random = engine().random().State();
    const GameStats::GameRecord& record = GameStats::Instance().record;
    g.merges = record.merges;
    g.longestChain = record.longestChain;
    g.bombsUsed = record.bombsUsed;
    g.powerupsUsed = record.powerupsUsed;
    return g;
}

// Builds the stored game on a scene that must have no pieces yet: board, offer, counts, power-up,
// tools, score and random state. Counters and the random state come after the dealing, so that
// what dealing changes is overwritten.
void GameKeeper::Restore(const SavedGame& g) {
    GameBoard* board = engine::Instance<GameBoard>();
    GeneratePieces* generator = engine::Instance<GeneratePieces>();
    if (!board || !board->ready() || !generator || !generator->startingTile) {
        engine::Log::Error("GameKeeper: the scene has no board or generator to resume on");
        return;
    }
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            const rules::Cell& cell = g.cells[r][c];
            if (cell.empty())
                continue;
            Tile& tile = *board->GetTileAt(r, c);
            engine::GameObject& obj =
                engine::Instantiate(generator->gamePiecePrefab, tile.transform().position());
            GamePiece* piece = obj.GetComponent<GamePiece>();
            if (!piece)
                continue;
            piece->InitialPieceValue(FromIndex(cell.level));
            // As a dealt piece is dropped: sized on the starting tile, then on the tile, centred,
            // where the tile is on screen (whatever the canvas's scale on this screen).
            obj.SetParent(generator->startingTile.get(), true);
            obj.transform().localScale = {1, 1, 0};
            obj.SetParent(&tile.gameObject(), true);
            piece->CenterImage();
            obj.transform().SetPosition(tile.transform().position());
            tile.gamePiece = piece;
            piece->SetIsGamePieceDraggable(false);
            // Capture reads the stamp back from idNum, so it has to match the stored one;
            // otherwise the next Capture would differ from the restored game and count as a
            // change.
            piece->idNum = cell.stamp;
            obj.AddComponent<RestoredPiece>();
        }
    board->highestMergeLevelAchieved = g.highestMergeLevelAchieved;

    if (g.offer == SavedGame::Offer::Single) {
        generator->DealSinglePiece(FromIndex(g.offerLevels[0]));
    } else if (g.offer == SavedGame::Offer::Pair) {
        engine::GameObject& holder =
            generator->DealTwoPiece(FromIndex(g.offerLevels[0]), FromIndex(g.offerLevels[1]));
        // The turns the taps made: each -90 for the holder, +90 for its cells and the boxes.
        TwoPiece* two = holder.GetComponent<TwoPiece>();
        // The stored turn is translated back into taps of -90: 270 gives 90 / 90 = 1 tap, 180
        // gives 2, 90 gives 3. For 0 the remainder turns 360 into 0, so there is no tap.
        for (int taps = (360 - g.offerTurn) % 360 / 90; taps > 0; --taps) {
            holder.transform().Rotate(-90);
            if (two && two->piece1)
                two->piece1->transform().Rotate(90);
            if (two && two->piece2)
                two->piece2->transform().Rotate(90);
            // Sent once for each quarter, so listeners hear as many turns as were made.
            engine::Emit(GameEvents::PairTurned{});
        }
    }
    if (GameSession* session = engine::Instance<GameSession>())
        session->totalPieces = g.totalPieces;
    if (g.powerup >= 0) {
        // The prefab is set first because GeneratePowerup takes no kind of its own.
        if (powerupTemplate)
            generator->powerupPrefab = powerupTemplate(static_cast<PowerupType>(g.powerup));
        else
            engine::Log::Error("GameKeeper: no power-up templates; the waiting one is dealt as is");
        generator->GeneratePowerup();
    }
    // Follows the dealing of the power-up, so the dealer's stored round has the last word.
    if (PowerupDealer* dealer = Dealer())
        dealer->Resume({g.dealerNextAt, g.dealerLastCount, g.dealerTurn});

    if (ExtraManager* tools = engine::Instance<ExtraManager>()) {
        tools->trashNum = g.trashNum;
        // The number and its display are set separately; the same goes for the bombs and the score
        // below.
        tools->SetSlider(g.trashNum);
        tools->bombNum = g.bombNum;
        tools->SetBomb(g.bombNum);
    }
    GameStats::Instance().playerScore = g.score;
    // The braces fill the record by position, so these four must stay in the order of its fields.
    GameStats::Instance().record = {g.merges, g.longestChain, g.bombsUsed, g.powerupsUsed};
    if (UIManager* ui = engine::Instance<UIManager>())
        ui->SetScore(g.score);
    engine().random().Restore(g.random);
}

// Returns true only when something was written. Values are compared before any text is made, which
// keeps the frequent calls from Update cheap.
bool GameKeeper::SaveNow() {
    if (forgotten_ || !AtRest())
        return false;
    SavedGame game = Capture();
    if (!written_.empty() && game == writtenGame_)
        return false;
    std::string text = ToText(game);
    engine::Prefs& prefs = engine::PlayerPrefs();
    prefs.SetString(kKey, text);
    prefs.Save();
    written_ = std::move(text);
    writtenGame_ = game;
    return true;
}

void GameKeeper::Hold() {
    // Has to come before the flag, because SaveNow refuses once forgotten_ is set. Unlike Forget,
    // this leaves the stored game in place to be resumed.
    SaveNow();
    forgotten_ = true;
}

void GameKeeper::Forget() {
    // With the flag set, neither Update nor a pause can write the game back after its key is
    // deleted.
    forgotten_ = true;
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (prefs.HasKey(kKey)) {
        prefs.DeleteKey(kKey);
        prefs.Save();
    }
}

}  // namespace Velmora::Tessaly
