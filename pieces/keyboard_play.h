// Play by keyboard: a focus over the 25 tiles and through the controls, and keys that drop, turn
// and use the tools through the same handlers as the pointer.
#pragma once

#include <string>
#include <vector>

#include "core/board_coords.h"
#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

class Tile;

// On "KeyFocus" (its picture "focus" marks what has the focus, drawn above every panel). Keys,
// by KeyboardEvent.key:
//   arrows        move the focus over the tiles (the first press takes it to the middle tile);
//   Enter, Space  press the focused control, or drop the piece on offer on the focused tile (a
//                 pair by its first cell);
//   r             turns a pair, as a tap does;          t  the trash control, as a tap does;
//   b             drops the waiting bomb on the tile;   p  drops the waiting power-up there;
//   Escape        closes the topmost panel (its close or later control);
//   Tab, Shift+Tab  go through the controls of the topmost open panel, or with none open the
//                 game's own controls; an arrow takes the focus back to the tiles.
// A drop goes through the dragged object's DragHandler and the tile's drop handling, in the order
// the pointer gives (drag begin, move, drop, drag end), so a refusal shakes the same. While the
// focus is on a tile the board's preview shows what the drop there would do. Keys are ignored
// while the pointer drags. A pointer press hides the mark and that preview (the focus stays where
// it is); the next key shows them again, and when that key would act on the focused place
// (Enter, Space, b, p) it only shows it: nothing is dropped or pressed where the player could
// not see the focus.
class KeyboardPlay final : public engine::Component, public engine::IKeyHandler {
  public:
    // Publishes this component: engine::Instance<KeyboardPlay>().
    void Awake() override;
    void OnKey(const engine::KeyEventData& key) override;
    // Keeps the mark on what has the focus and the preview on the focused tile; hides both once
    // the pointer has been pressed.
    void Update() override;
    // True while the mark is hidden because the pointer was used after the last key.
    bool hiddenByPointer() const { return hidden_; }

    // The focused tile, when the focus is on one.
    bool tileFocused() const { return onTile_; }
    BoardCoord focusedTile() const { return tile_; }
    // The focused control, when the focus is on one.
    engine::GameObject* focusedControl() const { return control_.get(); }
    // Put the focus on the tile (row and column clamped to the board) or on a control, as keys
    // would have, and show the mark: the page's mirror for screen readers moves the game's focus
    // where the reader's focus went. The next Enter then acts there.
    void FocusTile(BoardCoord at);
    void FocusControl(engine::GameObject& control);
    // What Tab goes through now: the controls of the topmost open panel, or with none open the
    // game's own, in drawing order.
    std::vector<engine::GameObject*> Controls() const;

  private:
    void MoveFocus(int dr, int dc);
    void StepControls(bool backwards);
    void Press(engine::GameObject& control);
    void DropOnFocus(engine::GameObject* grabbed);
    void CloseTopPanel();
    Tile* FocusedTile() const;
    // The root of the topmost open panel, or null.
    engine::GameObject* TopPanel() const;
    // The cell or piece a drop on the focused tile takes from the offer (pair: piece1).
    engine::GameObject* OfferGrabbed() const;
    void Refresh();
    void Hide();

    bool onTile_ = false;
    BoardCoord tile_{2, 2};
    engine::Ref<engine::GameObject> control_;
    bool showing_ = false;  // the preview shows the focused tile
    bool hidden_ = false;
    long long pressesSeen_ = 0;  // the event system's presses by the last key or frame
};

}  // namespace Velmora::Tessaly
