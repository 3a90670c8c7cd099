// The row and column clearers come into play every thirty cells dealt, in turn.
#include <gtest/gtest.h>

#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/powerup_dealer.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class PowerupDealing : public GameFixture {
  protected:
    // The kind waiting in the power-up tile, or -1.
    int Waiting() {
        engine::GameObject* tile = generator().powerupTile.get();
        engine::GameObject* obj = tile ? tile->GetChild(0) : nullptr;
        Powerup* p = obj ? obj->GetComponent<Powerup>() : nullptr;
        return p ? static_cast<int>(p->powerupType) : -1;
    }
    void Take() {  // as a drop would: the power-up leaves the tile
        engine::GameObject* obj = generator().powerupTile->GetChild(0);
        obj->SetParent(nullptr, true);
        engine->Destroy(obj);
        Frames(1);
    }
    // Sets the count of dealt cells while a piece is on offer, so that no deal moves it.
    void DealtSoFar(int cells) {
        while (!Offer())
            Frames(1);
        session().totalPieces = cells;
        Frames(2);
    }
};

TEST_F(PowerupDealing, EveryThirtyCellsTheNextKindComesWhileTheTileIsFree) {
    DealtSoFar(29);
    EXPECT_EQ(Waiting(), -1);
    DealtSoFar(30);
    EXPECT_EQ(Waiting(), static_cast<int>(PowerupType::ClearRow));
    DealtSoFar(60);
    EXPECT_EQ(Waiting(), static_cast<int>(PowerupType::ClearRow))
        << "a power-up still waiting is left alone; that turn is passed";
    Take();
    DealtSoFar(75);
    EXPECT_EQ(Waiting(), -1) << "the next comes at 90";
    DealtSoFar(90);
    EXPECT_EQ(Waiting(), static_cast<int>(PowerupType::ClearRowAndColumn));
}

TEST_F(PowerupDealing, ANewGameStartsTheRoundAgain) {
    DealtSoFar(30);
    Take();
    generator().Reset();  // the restart's reset: the count falls back
    Frames(2);
    EXPECT_EQ(engine->Find("Canvas")->GetComponent<PowerupDealer>()->nextAt(), 30);
    DealtSoFar(30);
    EXPECT_EQ(Waiting(), static_cast<int>(PowerupType::ClearRow));
}

}  // namespace
}  // namespace Velmora::Tessaly
