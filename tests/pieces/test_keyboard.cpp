// A game played by keyboard alone, through the real scene: the focus, the drops, the tools and
// the panels' controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sim_tags.h"
#include "pieces/drag_handler.h"
#include "pieces/drop_preview.h"
#include "pieces/keyboard_play.h"
#include "platform/instance.h"
#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using PV = PieceValue;

class Keyboard : public GameFixture {
  protected:
    void Key(const std::string& key, bool shift = false) {
        engine->input().QueueKey(key, shift);
        Frames(1);
    }
    // Arrows from wherever the focus is to the tile.
    void FocusOn(int row, int column) {
        KeyboardPlay& keys = *engine::Instance<KeyboardPlay>();
        if (!keys.tileFocused())
            Key("ArrowUp");  // the first arrow takes the focus to the middle
        while (keys.focusedTile().row != row)
            Key(keys.focusedTile().row < row ? "ArrowDown" : "ArrowUp");
        while (keys.focusedTile().column != column)
            Key(keys.focusedTile().column < column ? "ArrowRight" : "ArrowLeft");
    }
    std::string FocusedId() const {
        engine::GameObject* c = engine::Instance<KeyboardPlay>()->focusedControl();
        return c ? c->GetComponent<ControlId>()->id : "";
    }
};

TEST_F(Keyboard, AWholeGameIsPlayedAndRestartedByKeys) {
    // Nearly full and nothing merges: two free tiles side by side and one apart.
    PlaceBoard({"1212.", "2121.", "12121", "2121.", "12121"});
    engine::Image& mark = *Object("KeyFocus").GetComponent<engine::Image>();
    EXPECT_FALSE(mark.enabled()) << "no focus shown before a key";

    // A refused drop on an occupied tile: nothing lands, the piece shakes, nothing is heard.
    GamePiece& first = OfferSingle(PV::levelThree);
    Frames(1);
    FocusOn(0, 0);
    EXPECT_TRUE(mark.enabled());
    EXPECT_EQ(CenterOf(Object("KeyFocus")), TileCentre(0, 0)) << "the mark is on the tile";
    EXPECT_FALSE(engine::Instance<DropPreview>()->shown().refuse.empty())
        << "the preview follows the focus";
    audio().Clear();
    Key("Enter");
    EXPECT_TRUE(first.GetComponent<DragHandler>()->shaking());
    EXPECT_TRUE(audio().played().empty());
    EXPECT_EQ(Offer(), &first.gameObject());

    // Enter drops on a free tile.
    FocusOn(0, 4);
    EXPECT_EQ(engine::Instance<DropPreview>()->shown().take, (std::vector<BoardCoord>{{0, 4}}));
    Key("Enter");
    EXPECT_EQ(tile(0, 4).gamePiece.get(), &first);
    EXPECT_EQ(audio().Count("GamePieceDropped"), 1);

    // r turns a pair as a tap does (turn 270: piece2 below piece1); Space drops it by piece1.
    Seconds(0.5);
    TwoPiece& pair = OfferPair(PV::levelFour, PV::levelFive);
    Frames(1);
    Key("r");
    EXPECT_EQ(audio().Count("GamePieceRotate"), 1);
    FocusOn(1, 4);
    EXPECT_EQ(engine::Instance<DropPreview>()->shown().refuse, (std::vector<BoardCoord>{{2, 4}}));
    engine::Ref<engine::GameObject> holder = &pair.gameObject();
    Key(" ");
    EXPECT_EQ(Offer(), holder.get()) << "its second cell would land on (2, 4), which is taken";
    // t throws the pair away through the trash control.
    Key("t");
    Frames(1);
    EXPECT_EQ(extra().trashNum, 5);
    EXPECT_FALSE(holder);

    // b drops the waiting bomb on the focused tile; it clears its block.
    extra().AddBomb();
    Frames(1);
    FocusOn(3, 4);
    Key("b");
    EXPECT_EQ(audio().Count("PowerUpBig"), 1);
    EXPECT_EQ(extra().bombNum, 0);
    Seconds(1);
    EXPECT_EQ(Board()[2], "121..");
    EXPECT_EQ(Board()[3], "212..");

    // p drops the waiting power-up; Tab goes through the game's controls.
    generator().GeneratePowerup();
    Frames(1);
    FocusOn(4, 4);
    Key("p");
    EXPECT_EQ(generator().powerupTile->childCount(), 0);
    Seconds(1);

    Key("Tab");
    const std::string firstControl = FocusedId();
    EXPECT_FALSE(firstControl.empty());
    Key("Tab");
    Key("Tab", true);
    EXPECT_EQ(FocusedId(), firstControl) << "Shift+Tab goes back";

    // Fill every tile by keys until the game is over, in a checker of two levels that never
    // merge.
    for (int guard = 0; guard < 30 && Panels().empty(); ++guard) {
        int free = -1;
        for (int i = 0; i < 25 && free < 0; ++i)
            if (!tile(i / 5, i % 5).gamePiece)
                free = i;
        ASSERT_GE(free, 0) << "full, yet no game over";
        const int r = free / 5, c = free % 5;
        OfferSingle((r + c) % 2 ? PV::levelSix : PV::levelFive);
        Frames(1);
        FocusOn(r, c);
        Key("Enter");
        ASSERT_TRUE(tile(r, c).gamePiece) << r << "," << c;
        Seconds(1.5);
    }
    ASSERT_EQ(Panels(), std::vector<std::string>{"gameover"});
    EXPECT_FALSE(mark.enabled() && engine::Instance<KeyboardPlay>()->tileFocused())
        << "no tile focus under a panel";
    Key("Escape");
    EXPECT_EQ(Panels(), std::vector<std::string>{"gameover"}) << "the game-over panel stays";

    // Tab reaches the panel's restart, Enter presses it: a new game.
    for (int i = 0; i < 10 && FocusedId() != "restart"; ++i)
        Key("Tab");
    ASSERT_EQ(FocusedId(), "restart");
    Key("Enter");
    Seconds(1);
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(Board(), Padded({}));
}

// Each Tab moves the mark to another control: the clear face that names the bomb a second time
// for its video is no stop of its own.
TEST_F(Keyboard, ThePointerHidesTheFocusUntilTheNextKey) {
    engine::Image& mark = *Object("KeyFocus").GetComponent<engine::Image>();
    GamePiece& piece = OfferSingle(PV::levelThree);
    Frames(1);
    FocusOn(1, 1);
    ASSERT_TRUE(mark.enabled());
    ASSERT_FALSE(engine::Instance<DropPreview>()->shown().take.empty());

    Tap(tile(3, 3).gameObject());  // an empty tile: the press does nothing else
    EXPECT_FALSE(mark.enabled()) << "the mouse is in use: no focus frame";
    EXPECT_TRUE(engine::Instance<DropPreview>()->shown().take.empty()) << "nor its preview";
    Frames(30);
    EXPECT_FALSE(mark.enabled());

    Key("Enter");
    EXPECT_TRUE(mark.enabled()) << "a key brings it back where it was";
    EXPECT_EQ(CenterOf(Object("KeyFocus")), TileCentre(1, 1));
    EXPECT_EQ(Offer(), &piece.gameObject()) << "and drops nothing on a focus not seen";
    Key("Enter");
    EXPECT_EQ(Board()[1], ".3...");

    Tap(tile(3, 3).gameObject());
    Key("ArrowRight");  // a key that moves the focus moves it from where it was
    EXPECT_TRUE(mark.enabled());
    EXPECT_EQ(CenterOf(Object("KeyFocus")), TileCentre(1, 2));
}

TEST_F(Keyboard, TabStopsOnceAtEachOfTheGamesControls) {
    std::vector<std::string> stops;
    for (int i = 0; i < 12; ++i) {
        Key("Tab");
        stops.push_back(FocusedId());
    }
    EXPECT_NE(std::find(stops.begin(), stops.end(), "bomb"), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), "undo"), stops.end());
    EXPECT_EQ(std::find(stops.begin(), stops.end(), "bomb-video"), stops.end());
    for (size_t i = 1; i < stops.size(); ++i)
        EXPECT_NE(stops[i], stops[i - 1]);
}

// Escape closes the panel on top, whichever it is: the statistics, opened from the settings.
TEST_F(Keyboard, EscapeClosesTheStatisticsPanel) {
    Click("options");
    Seconds(1);
    Click("stats");
    Seconds(1);
    ASSERT_EQ(Panels(), std::vector<std::string>{"stats"});
    Key("Escape");
    Seconds(1);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(Keyboard, AControlUnderThePanelItOpenedLosesTheFocus) {
    for (int i = 0; i < 10 && FocusedId() != "options"; ++i)
        Key("Tab");
    ASSERT_EQ(FocusedId(), "options");
    Key("Enter");
    Seconds(0.5);
    ASSERT_EQ(Panels(), std::vector<std::string>{"settings"});
    EXPECT_EQ(FocusedId(), "") << "the focus stayed on the button under the panel";
    EXPECT_FALSE(Object("KeyFocus").GetComponent<engine::Image>()->enabled());
    Key("Tab");
    EXPECT_EQ(FocusedId(), "options-close") << "Tab starts at the panel's first control";
    Key("Escape");
    Seconds(0.5);
    EXPECT_TRUE(Panels().empty());
}

}  // namespace
}  // namespace Velmora::Tessaly
