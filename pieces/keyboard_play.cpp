/*
 * Turns key events into focus moves and into the same drag, drop and click calls that the pointer
 * uses. The focus is either a tile (onTile_ with tile_) or a control (control_), and setting one
 * clears the other. OnKey moves or uses the focus and then normally calls Refresh, which drops a
 * control that can no longer be used, places the mark and updates the drop preview. Update repeats
 * Refresh while the focus is shown, and hides the mark once the input's press count differs from
 * pressesSeen_.
 */
#include "pieces/keyboard_play.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/sim_tags.h"
#include "pieces/drag_handler.h"
#include "pieces/drop_preview.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

// The control that closes each panel that can be closed (the game-over panel cannot).
constexpr std::array<const char*, 8> kClosers = {"options-close", "language-close", "rate-later",
                                                 "review-close",  "ad-close",       "stats-close",
                                                 "rules-close",   "access-close"};

// Corners 0 and 2 are diagonal, so their mean is the middle wherever the pivot lies: (10, 20) and
// (50, 80) give (30, 50).
engine::Vec2 Centre(const engine::GameObject& obj) {
    const auto c = obj.transform().GetWorldCorners();
    return (c[0] + c[2]) * 0.5f;
}

// The walk starts at the object itself, so a root counts as inside itself.
bool Inside(const engine::GameObject& obj, const engine::GameObject& root) {
    for (const engine::GameObject* o = &obj; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

// A clear face over a control that names it a second time for the simulator ("bomb-video" over
// the bomb): a tap on it is the control's own, so it is no stop of its own for Tab.
bool SecondNameOfAControl(const engine::GameObject& obj) {
    // An object with its own Button stays a stop even when it is nested in another control.
    if (obj.GetComponent<engine::Button>())
        return false;
    // Starts at the parent, because the object's own ControlId would otherwise match.
    for (const engine::GameObject* o = obj.parent(); o; o = o->parent())
        if (o->GetComponent<ControlId>())
            return true;
    return false;
}

bool InAPanel(const engine::GameObject& obj) {
    for (const engine::GameObject* o = &obj; o; o = o->parent())
        if (o->GetComponent<PanelId>())
            return true;
    return false;
}

template <class I, class Call>
void DeliverTo(engine::GameObject& obj, Call call) {
    // Handlers run over a copy of the list, since one that adds or removes components would upset
    // a loop over the object's own list.
    std::vector<engine::Component*> comps;
    for (auto& c : obj.components())
        comps.push_back(c.get());
    // Enabled is tested just before each call, so a component switched off by an earlier handler
    // is passed over.
    for (engine::Component* c : comps)
        if (auto* h = dynamic_cast<I*>(c); h && c->enabled())
            call(*h);
}

}  // namespace

void KeyboardPlay::Awake() {
    engine::Publish(*this);
    // Starting from the current count keeps earlier presses from looking new to the first Update.
    pressesSeen_ = engine().input().presses();
}

Tile* KeyboardPlay::FocusedTile() const {
    GameBoard* board = engine::Instance<GameBoard>();
    return board && onTile_ ? board->GetTileAt(tile_.row, tile_.column) : nullptr;
}

engine::GameObject* KeyboardPlay::TopPanel() const {
    engine::GameObject* top = nullptr;
    // Each match replaces the last one, so the panel drawn latest, on top of the others, remains.
    engine::VisitDrawOrder(engine(), [&](engine::GameObject& obj) {
        if (obj.GetComponent<PanelId>())
            top = &obj;
        return true;
    });
    return top;
}

std::vector<engine::GameObject*> KeyboardPlay::Controls() const {
    std::vector<engine::GameObject*> controls;
    engine::GameObject* panel = TopPanel();
    engine::VisitDrawOrder(engine(), [&](engine::GameObject& obj) {
        if (obj.GetComponent<ControlId>() && !SecondNameOfAControl(obj) &&
            (panel ? Inside(obj, *panel) : !InAPanel(obj)))
            controls.push_back(&obj);
        return true;
    });
    return controls;
}

engine::GameObject* KeyboardPlay::OfferGrabbed() const {
    GeneratePieces* generator = engine::Instance<GeneratePieces>();
    // The tile's own two children come first, so with fewer than three children there is no offer.
    if (!generator || !generator->startingTile || generator->startingTile->childCount() < 3)
        return nullptr;
    engine::GameObject* offer = generator->startingTile->GetChild(2);
    // For a pair the cell is returned, not the holder, because DropOnFocus looks for the
    // DragHandler on the object it is given.
    if (TwoPiece* two = offer->GetComponent<TwoPiece>())
        return two->piece1.get();
    return offer;
}

void KeyboardPlay::OnKey(const engine::KeyEventData& key) {
    if (engine().input().pointerHeld())
        return;
    // Single characters are lowered so that R with Shift or Caps Lock works as r; names such as
    // "Enter" keep their case. The cast is needed because tolower is undefined for negative
    // values.
    std::string k = key.key;
    if (k.size() == 1)
        k[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(k[0])));
    // The pointer's input came before this key in the frame: the key brings the mark back.
    pressesSeen_ = engine().input().presses();
    const bool wasHidden = hidden_;
    hidden_ = false;
    // The earlier hidden state decides here: a key that would act on an unseen focus only brings
    // the mark back. Other keys, such as arrows or r, act at once.
    if (wasHidden && (onTile_ || control_) && (k == "Enter" || k == " " || k == "b" || k == "p")) {
        Refresh();
        return;
    }
    const bool panelOpen = TopPanel() != nullptr;
    if (k == "ArrowLeft" || k == "ArrowRight" || k == "ArrowUp" || k == "ArrowDown") {
        if (panelOpen) {
            StepControls(k == "ArrowLeft" || k == "ArrowUp");
        } else {
            // The arguments are row step, then column step: ArrowUp gives (-1, 0) and ArrowRight
            // gives (0, 1).
            MoveFocus(k == "ArrowUp"     ? -1
                      : k == "ArrowDown" ? 1
                                         : 0,
                      k == "ArrowLeft"    ? -1
                      : k == "ArrowRight" ? 1
                                          : 0);
        }
    } else if (k == "Tab") {
        StepControls(key.shift);
    } else if (k == "Enter" || k == " ") {
        // A focused control comes before the tile. With a panel open and no control focused, the
        // key does nothing.
        if (control_ && control_->activeInHierarchy())
            Press(*control_);
        else if (!panelOpen)
            DropOnFocus(OfferGrabbed());
    } else if (k == "Escape") {
        // Tested before the panelOpen branch below, which would otherwise swallow the key.
        CloseTopPanel();
    } else if (panelOpen) {
        // The game's keys wait while a panel covers the board.
    } else if (k == "r") {
        // A single piece has no TwoPiece above it, so the key leaves it alone.
        if (engine::GameObject* cell = OfferGrabbed();
            cell && cell->GetComponentInParent<TwoPiece>())
            DeliverTo<engine::IPointerClickHandler>(*cell, [&](auto& h) {
                engine::PointerEventData data;
                data.position = data.pressPosition = Centre(*cell);
                h.OnPointerClick(data);
            });
    } else if (k == "t") {
        for (engine::GameObject* c : Controls())
            if (c->GetComponent<ControlId>()->id == "trash") {
                Press(*c);
                // Leaving the loop here means no pointer from the list is used after the press has
                // taken effect.
                break;
            }
    } else if (k == "b") {
        ExtraManager* tools = engine::Instance<ExtraManager>();
        if (tools && tools->holder && tools->holder->childCount() > 0)
            DropOnFocus(tools->holder->GetChild(0));
    } else if (k == "p") {
        GeneratePieces* generator = engine::Instance<GeneratePieces>();
        if (generator && generator->powerupTile && generator->powerupTile->childCount() > 0)
            DropOnFocus(generator->powerupTile->GetChild(0));
    }
    Refresh();
}

void KeyboardPlay::FocusTile(BoardCoord at) {
    control_ = nullptr;
    onTile_ = true;
    // Clamping keeps the focus on the board: with five tiles in a line, row 7 becomes 4 and column
    // -1 becomes 0.
    tile_ = {std::clamp(at.row, 0, NUM_OF_TILES_PER_LINE - 1),
             std::clamp(at.column, 0, NUM_OF_TILES_PER_LINE - 1)};
    // Taking the count as seen stops the next Update from hiding the mark for a press already
    // made.
    pressesSeen_ = engine().input().presses();
    hidden_ = false;
    Refresh();
}

void KeyboardPlay::FocusControl(engine::GameObject& control) {
    control_ = &control;
    onTile_ = false;
    pressesSeen_ = engine().input().presses();
    hidden_ = false;
    Refresh();
}

void KeyboardPlay::MoveFocus(int dr, int dc) {
    control_ = nullptr;
    // Coming from a control or from no focus, the arrow's direction is ignored and the earlier
    // tile is not restored.
    if (!onTile_) {
        onTile_ = true;
        tile_ = {2, 2};
        return;
    }
    // The focus stops at the edges and does not wrap round.
    tile_.row = std::clamp(tile_.row + dr, 0, NUM_OF_TILES_PER_LINE - 1);
    tile_.column = std::clamp(tile_.column + dc, 0, NUM_OF_TILES_PER_LINE - 1);
}

void KeyboardPlay::StepControls(bool backwards) {
    std::vector<engine::GameObject*> controls = Controls();
    if (controls.empty())
        return;
    // A null control, or one no longer listed, is not found; stepping then begins at the first
    // control, or at the last when going backwards.
    auto at = std::find(controls.begin(), controls.end(), control_.get());
    int n = static_cast<int>(controls.size());
    int i;
    if (at == controls.end())
        i = backwards ? n - 1 : 0;
    else
        i = (static_cast<int>(at - controls.begin()) + (backwards ? n - 1 : 1)) % n;
    control_ = controls[static_cast<size_t>(i)];
    onTile_ = false;
}

void KeyboardPlay::Press(engine::GameObject& control) {
    // As a tap: down, up, then the click.
    engine::PointerEventData data;
    data.position = data.pressPosition = Centre(control);
    data.pointerPress = &control;
    DeliverTo<engine::IPointerDownHandler>(control, [&](auto& h) { h.OnPointerDown(data); });
    DeliverTo<engine::IPointerUpHandler>(control, [&](auto& h) { h.OnPointerUp(data); });
    DeliverTo<engine::IPointerClickHandler>(control, [&](auto& h) { h.OnPointerClick(data); });
}

void KeyboardPlay::DropOnFocus(engine::GameObject* grabbed) {
    // Does nothing without a grabbed object or a focused tile, so callers may pass a null offer.
    Tile* tile = FocusedTile();
    if (!grabbed || !tile)
        return;
    DragHandler* drag = grabbed->GetComponent<DragHandler>();
    if (!drag)
        return;
    engine::PointerEventData data;
    data.position = data.pressPosition = Centre(*grabbed);
    data.pointerDrag = grabbed;
    // The reference is tested again after the drop, so the drag is ended only on a piece that
    // still exists.
    engine::Ref<engine::GameObject> keep = grabbed;
    drag->OnBeginDrag(data);
    // The drag starts at the piece and must reach the tile's centre before OnDrag and OnDrop read
    // the position.
    data.position = Centre(tile->gameObject());
    drag->OnDrag(data);
    tile->OnDrop(data);
    if (keep)
        drag->OnEndDrag(data);
}

void KeyboardPlay::CloseTopPanel() {
    engine::GameObject* panel = TopPanel();
    if (!panel)
        return;
    for (engine::GameObject* c : Controls()) {
        const std::string& id = c->GetComponent<ControlId>()->id;
        // Comparing with a std::string matches the text, not the address. A panel without a listed
        // closer stays open.
        if (std::find(kClosers.begin(), kClosers.end(), id) != kClosers.end()) {
            Press(*c);
            control_ = nullptr;
            return;
        }
    }
}

void KeyboardPlay::Refresh() {
    auto* mark = GetComponent<engine::Image>();
    if (control_ && !control_->activeInHierarchy())
        control_ = nullptr;  // its panel closed
    engine::GameObject* top = TopPanel();
    if (control_ && top && !Inside(*control_, *top))
        control_ = nullptr;  // a panel opened over it (the options button's own panel)
    const bool panelOpen = top != nullptr;
    // An open panel hides the tile focus but leaves onTile_ and tile_ as they are, so the mark
    // returns when the panel closes.
    Tile* tile = panelOpen ? nullptr : FocusedTile();
    engine::GameObject* over = control_ ? control_.get() : tile ? &tile->gameObject() : nullptr;
    if (mark)
        mark->SetEnabled(over != nullptr);
    if (over) {
        const auto c = over->transform().GetWorldCorners();
        const float w = (c[2] - c[1]).Length(), h = (c[1] - c[0]).Length();
        // The mark is sized in canvas units; the corners are on screen.
        const auto mine = transform().GetWorldCorners();
        // Screen length per canvas unit, measured on the mark itself: 100 units shown 50 wide give
        // 0.5, so a tile 80 wide needs 160 + 24 = 184 units.
        const float scale = (mine[2] - mine[1]).Length() / transform().size().x;
        transform().SetSize({w / scale + 24, h / scale + 24});
        engine::Vec2 centre = Centre(*over);
        transform().SetPosition({centre.x, centre.y, 0});
    }
    DropPreview* preview = engine::Instance<DropPreview>();
    if (!preview || engine().input().dragging())
        return;
    engine::GameObject* grabbed = OfferGrabbed();
    if (tile && grabbed && !control_) {
        preview->ShowOn(*grabbed, *tile);
        showing_ = true;
    } else if (showing_) {
        // showing_ is set only when this class put the preview up, so a preview shown by others is
        // not hidden here.
        preview->Hide();
        showing_ = false;
    }
}

void KeyboardPlay::Hide() {
    hidden_ = true;
    if (auto* mark = GetComponent<engine::Image>())
        mark->SetEnabled(false);
    // A drag the press began owns the preview now.
    if (DropPreview* preview = engine::Instance<DropPreview>();
        preview && showing_ && !engine().input().dragging())
        preview->Hide();
    // Cleared even during a drag, so that a later Refresh does not take down the drag's preview.
    showing_ = false;
}

void KeyboardPlay::Update() {
    if (const long long presses = engine().input().presses(); presses != pressesSeen_) {
        pressesSeen_ = presses;
        Hide();
    }
    // Running each frame lets the mark follow moving or closing objects, and the preview a newly
    // dealt piece.
    if (!hidden_ && (onTile_ || control_))
        Refresh();
}

}  // namespace Velmora::Tessaly
