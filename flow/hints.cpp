/*
 * Shows one hint or passing explanation at a time, polled from Hints::Update, and pulses the
 * waiting tools when the board is nearly full. Update first deals with what is showing, an
 * explanation before a hint; with nothing showing, it picks the first unseen kind that applies.
 * Show takes a snapshot of the game's figures, Done compares the present figures with it, and
 * Dismiss stores the hint's seen bit. ToolPulse keeps its own state and shares only the piece
 * count with Hints.
 */
#include "flow/hints.h"

#include <cmath>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/motion.h"
#include "flow/game_over.h"
#include "flow/interface_state.h"
#include "flow/text_keys.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

namespace {

// Indexed by Hints::Kind, so the order must follow the enum: Show(Turn) reads entry 2, HintTurn.
constexpr std::array<std::string_view, Hints::kCount> kKeys = {
    TextKeys::HintDrag,  TextKeys::HintMerge, TextKeys::HintTurn,
    TextKeys::HintTrash, TextKeys::HintBomb,  TextKeys::HintSevens,
};

engine::GameObject* OfferOnTile() {
    GeneratePieces* gen = engine::Instance<GeneratePieces>();
    return gen && gen->startingTile ? gen->startingTile->GetChild(2) : nullptr;
}

bool PowerupWaits() {
    GeneratePieces* gen = engine::Instance<GeneratePieces>();
    return gen && gen->powerupTile && gen->powerupTile->GetChild(0);
}

// Pieces on the board, and whether one of them is a seven.
int PiecesOnBoard(bool* seven = nullptr) {
    GameBoard* board = engine::Instance<GameBoard>();
    int n = 0;
    if (!board)
        return 0;
    for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c)
            if (Tile* tile = board->GetTileAt(r, c); tile && tile->gamePiece) {
                ++n;
                // The flag is only ever set to true here, so the caller must start it at false, as
                // Applies does.
                if (seven && tile->gamePiece->pieceValue == PieceValue::levelSeven)
                    *seven = true;
            }
    return n;
}

}  // namespace

void Hints::Awake() {
    engine::Publish(*this);
    if (bubble)
        bubble->SetActive(false);
}

void Hints::MarkAllSeen(engine::Prefs& prefs) {
    // One bit for each kind: with six kinds this is (1 << 6) - 1 = 63, bits 0 to 5.
    prefs.SetInt(kSeenKey, (1 << kCount) - 1);
}

// A bit in again_ outweighs the stored one, which lets ShowAgain bring hints back without erasing
// what the store holds.
bool Hints::Seen(int kind) const {
    if (again_ & (1 << kind))
        return false;
    return (engine::PlayerPrefs().GetInt(kSeenKey, 0) & (1 << kind)) != 0;
}

// Used both for the snapshot in Show and for the comparison in Done, so the two measure alike.
// Figures whose component or offer is missing stay at 0.
Hints::Marks Hints::Now() const {
    Marks m;
    m.pieces = PiecesOnBoard();
    const GameStats::GameRecord& record = GameStats::Instance().record;
    m.merges = record.merges;
    m.tools = record.bombsUsed + record.powerupsUsed;
    if (ExtraManager* tools = engine::Instance<ExtraManager>()) {
        m.trash = tools->trashNum;
        m.bombs = tools->bombNum;
    }
    if (engine::GameObject* offer = OfferOnTile())
        m.offerTurn = offer->transform().localRotationZ();
    return m;
}

bool Hints::Applies(int kind) const {
    engine::GameObject* offer = OfferOnTile();
    bool seven = false;
    int pieces = PiecesOnBoard(&seven);
    ExtraManager* tools = engine::Instance<ExtraManager>();
    switch (kind) {
        case Drag:
            return offer != nullptr;
        case Merge:
            return pieces > 0;
        case Turn:
            return offer && offer->GetComponent<TwoPiece>();
        case Trash:
            return offer && pieces >= 10;
        case Bomb:
            return (tools && tools->bombNum > 0) || PowerupWaits();
        case Sevens:
            return seven;
        default:
            return false;
    }
}

// Only what happened after the hint appeared counts: a Merge hint shown when the record stood at 3
// merges is done at 4.
bool Hints::Done(int kind) const {
    Marks now = Now();
    switch (kind) {
        case Drag:
            return now.pieces > marks_.pieces;
        case Merge:
            return now.merges > marks_.merges;
        case Turn:
            return now.offerTurn != marks_.offerTurn;
        case Trash:
            return now.trash != marks_.trash;
        case Bomb:
            return now.tools > marks_.tools;
        case Sevens:
            return now.bombs > marks_.bombs;
        default:
            return false;
    }
}

void Hints::ShowText(std::string_view key) {
    if (text) {
        if (auto* localized = text->GetComponent<engine::LocalizedText>()) {
            localized->key = std::string(key);
            localized->Refresh();
        } else if (engine::Localization* texts = engine().services().localization) {
            text->text = texts->GetText(key);
        }
    }
    // Under an open panel the text is set but the bubble stays hidden; Update shows it once the
    // panel has gone.
    if (bubble)
        bubble->SetActive(!Covered());
}

void Hints::Show(int kind) {
    showing_ = kind;
    marks_ = Now();
    ShowText(kKeys[kind]);
}

bool Hints::Covered() const {
    // Every panel (settings, statistics, language, rate, rules, game over) and every card (the
    // video, the review) carries a PanelId; none of them may have the bubble beneath it.
    return !OpenPanels(engine()).empty();
}

void Hints::Explain(std::string_view key) {
    if (showing_ >= 0) {
        // The first-game hint is put back, unseen, to show again once the explanation is gone.
        showing_ = -1;
    }
    // This is a string_view and copies nothing, so the text behind key must outlive the
    // explanation. A constant does; a temporary string would leave it dangling.
    explaining_ = key;
    explainUntil_ = engine().time().unscaledTime + kExplainSeconds;
    // The press that asked for it does not take it away again.
    presses_ = engine().input().presses();
    keys_ = engine().input().keyPresses();
    ShowText(key);
}

void Hints::HideExplanation() {
    // An empty key is how Update knows that no explanation is showing. No seen bit is written
    // here, unlike in Dismiss.
    explaining_ = {};
    if (bubble)
        bubble->SetActive(false);
    quietUntil_ = engine().time().unscaledTime + kPause;
}

void Hints::Dismiss() {
    if (showing_ < 0)
        return;
    engine::Prefs& prefs = engine::PlayerPrefs();
    // The new bit is joined to the stored ones: with 5 stored (Drag and Turn), dismissing Merge
    // adds 2 and stores 7.
    prefs.SetInt(kSeenKey, prefs.GetInt(kSeenKey, 0) | (1 << showing_));
    // Without this, Seen would go on answering false for a hint that was asked for again, and it
    // would return after each pause.
    again_ &= ~(1 << showing_);
    showing_ = -1;
    if (bubble)
        bubble->SetActive(false);
    quietUntil_ = engine().time().unscaledTime + kPause;
}

void Hints::ShowAgain() {
    // Dismiss has to come first: it clears the shown hint's bit in again_ and starts a pause, and
    // the two lines below then override both. In the other order that hint would be left out of
    // the repeat.
    if (showing_ >= 0)
        Dismiss();
    again_ = (1 << kCount) - 1;
    quietUntil_ = 0;
}

void Hints::Update() {
    engine::EventSystem& input = engine().input();
    const bool covered = Covered();
    // A press or a key on a panel or card (one that was open before it) is meant for it, not for
    // the hint waiting beneath; a press that opens a panel dismisses the hint as any press does.
    const bool acted = !wasCovered_ && (input.presses() != presses_ || input.keyPresses() != keys_);
    // These three are refreshed before any return, so a press counts in one frame only, and
    // presses made on a panel are not left over to dismiss a hint after it closes.
    wasCovered_ = covered;
    presses_ = input.presses();
    keys_ = input.keyPresses();
    const GameOver* over = engine::Instance<GameOver>();
    const bool gameOver = over && over->gameIsOver;
    // While an explanation shows, showing_ is -1: Explain clears it, and the return below keeps
    // Show from being reached.
    if (!explaining_.empty()) {
        if (acted || gameOver || engine().time().unscaledTime >= explainUntil_)
            HideExplanation();
        else if (bubble)
            bubble->SetActive(!covered);
        return;
    }
    // All three ways out go through Dismiss, so a hint ended by a game over is stored as seen too.
    if (showing_ >= 0) {
        // A game over ends the hint of that game, whatever it was.
        if (acted || gameOver || Done(showing_))
            Dismiss();
        else if (bubble)
            bubble->SetActive(!covered);
        return;
    }
    if (input.pointerHeld() || engine().time().unscaledTime < quietUntil_)
        return;
    if (gameOver || covered)
        return;
    // The order of Kind is the priority. With a piece on offer and pieces on the board, Drag comes
    // before Merge, which must wait for a later call after the pause.
    for (int kind = 0; kind < kCount; ++kind)
        if (!Seen(kind) && Applies(kind)) {
            Show(kind);
            return;
        }
}

}  // namespace Velmora::Tessaly

namespace Velmora::Tessaly {

// Slot 0 is the bomb in its holder and slot 1 the power-up in its tile; pulsed_ uses the same
// order, so each slot is compared with its own tool from the frame before.
void ToolPulse::Update() {
    std::array<engine::GameObject*, 2> waiting{};
    ExtraManager* tools = engine::Instance<ExtraManager>();
    if (tools && tools->holder && tools->bombNum > 0)
        waiting[0] = tools->holder->GetChild(0);
    GeneratePieces* gen = engine::Instance<GeneratePieces>();
    if (gen && gen->powerupTile)
        waiting[1] = gen->powerupTile->GetChild(0);
    const int empty =
        GameBoard::NUM_OF_TILES_PER_LINE * GameBoard::NUM_OF_TILES_PER_LINE - PiecesOnBoard();
    const GameOver* over = engine::Instance<GameOver>();
    const bool pulse = empty <= kEmptyTiles && !ReducedMotion() && !(over && over->gameIsOver);
    // One full swing takes kPeriod: at 0.225 seconds the phase is 0.25 and the scale 1.08, at
    // 0.675 seconds it is 0.92. Both tools share the phase and so swell together.
    const float phase = static_cast<float>(engine().time().unscaledTime) / kPeriod;
    const float scale = 1 + kAmplitude * std::sin(phase * 6.2831853f);
    for (size_t i = 0; i < waiting.size(); ++i) {
        // With pulse off this is null for both slots, so the check below restores whatever pulsed
        // in the last frame and the slot is then emptied.
        engine::GameObject* now = pulse ? waiting[i] : nullptr;
        // A tool that stops pulsing (used, dragged away, room made) gets its size back.
        if (pulsed_[i] && pulsed_[i].get() != now)
            pulsed_[i]->transform().localScale = {1, 1, 1};
        pulsed_[i] = now;
        if (now)
            now->transform().localScale = {scale, scale, 1};
    }
}

// Reports the slots as the last Update left them; it does not look at the scene again.
int ToolPulse::Pulsing() const {
    return (pulsed_[0] ? 1 : 0) + (pulsed_[1] ? 1 : 0);
}

}  // namespace Velmora::Tessaly
