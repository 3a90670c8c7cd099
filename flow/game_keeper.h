// Keeps the game in progress in the store, so that closing the game, reloading the page or
// leaving for the main menu comes back to the same board.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/powerup_type.h"
#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/game_object.h"

#include "flow/saved_game.h"
#include "platform/component.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

// One per game scene, started after every other part of it. At start it resumes the saved game
// when there is one (pieces placed without points or sounds, tools, score and offer restored, no
// new deal drawn); a saved game that cannot be read is set aside under kSetAsideKey with one
// error line and a new game starts. Whenever the game is at rest (nothing merging or pending, a
// piece on offer) and differs from what was saved, it writes the game under kKey and saves the
// store; also when the application pauses. A game over removes it.
class GameKeeper final : public engine::Component {
  public:
    static constexpr std::string_view kKey = StoreKeys::SavedGame;
    static constexpr std::string_view kSetAsideKey = StoreKeys::SavedGameSetAside;

    // Publishes this component: engine::Instance<GameKeeper>().
    void Awake() override;
    // Resumes the saved game, or sets a damaged one aside.
    void Start() override;
    // Writes the game when it has come to rest changed; removes it at a game over.
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // True while the game stands still: no merge, pass or top-level clearing running, nothing
    // dragged, a piece on offer, not over.
    bool AtRest() const;
    // The game as it stands now (pieces that go at the end of this frame already gone).
    SavedGame Capture() const;
    // Puts a saved game on the scene's board, tools and offer.
    void Restore(const SavedGame& game);
    // Writes the game now when it is at rest and changed; true when it wrote.
    bool SaveNow();
    // Removes the saved game and writes nothing more in this scene (the game it held is ended).
    void Forget();
    // Writes the game now if it is at rest and writes nothing more in this scene (the scene is
    // left with the game kept).
    void Hold();
    // True when the scene began with a resumed game.
    bool resumed() const { return resumed_; }

    // --- undo, one step deep
    // True when the last move (a drop, a trash use, a bomb or power-up used, a restart before
    // the new game's first move) can be taken back: the game is at rest, not over, and the
    // move was not taken back already.
    bool CanUndo() const;
    // Puts the board, score, tools and the piece on offer back as they were before the last
    // move (the same piece is offered again; nothing is dealt) and saves that; false, changing
    // nothing, when CanUndo is false.
    bool Undo();
    // Moves taken back since the scene loaded.
    int undos() const { return undos_; }
    // The undo control; shown dimmed while CanUndo is false.
    engine::Ref<engine::GameObject> undoControl;
    // The template of a power-up of a kind, for the one a saved game has waiting; the scene
    // gives it.
    std::function<engine::Prefab(PowerupType)> powerupTemplate;

  private:
    // Takes the pieces, the offer, a waiting power-up and a waiting bomb off the scene at once.
    void ClearScene();
    void ShowUndo();
    // After a change of the game at rest: a game the statistics hold for a restart counts once
    // undo can no longer bring it back (any change after the new game's first rest).
    void SettleRestart();
    // The game at rest as last seen, and the one before the last move (empty: no undo).
    std::string rest_;
    SavedGame restGame_;
    std::string before_;
    SavedGame beforeGame_;
    std::string written_;
    SavedGame writtenGame_;
    int undos_ = 0;
    bool forgotten_ = false;
    bool resumed_ = false;
    bool restartRested_ = false;  // the new game after a restart has come to rest
};

}  // namespace Velmora::Tessaly
