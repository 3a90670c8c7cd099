// The piece generator: the weights of each level list, when it deals and when it waits, where
// two-cell pieces may come, the counts, and power-ups with their glow.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flow/ui_manager.h"
#include "pieces/two_piece.h"
#include "platform/instance.h"
#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// The weights of the six lists as the game defines them: entries per level, levelOne first.
const std::vector<std::vector<int>> kWeights = {
    {3, 2},
    {3, 2, 3},
    {3, 2, 2, 2},
    {2, 3, 4, 3, 3},
    {12, 12, 15, 12, 4, 1},
    {15, 15, 15, 15, 12, 4, 1},
};

// The highest merged level that selects each list.
const int kHighestFor[] = {1, 2, 3, 4, 5, 6};

// Deals `deals` times straight through the deal step, taking each piece off again, and counts
// what came: singles by level, pairs by (first, second) level.
struct Tally {
    int singles = 0, pairs = 0;
    std::map<int, int> single;
    std::map<std::pair<int, int>, int> pair;
};

class Generator : public GameFixture {
  protected:
    Tally Deal(GeneratePieces& gen, int deals);
};

Tally Generator::Deal(GeneratePieces& gen, int deals) {
    Tally t;
    for (int i = 0; i < deals; ++i) {
        EXPECT_TRUE(gen.DealStep());
        engine::GameObject* offered = startingTile().GetChild(2);
        if (auto* two = offered->GetComponent<TwoPiece>()) {
            ++t.pairs;
            ++t.pair[{ToIndex(two->piece1->GetComponent<GamePiece>()->pieceValue),
                      ToIndex(two->piece2->GetComponent<GamePiece>()->pieceValue)}];
        } else {
            ++t.singles;
            ++t.single[ToIndex(offered->GetComponent<GamePiece>()->pieceValue)];
        }
        offered->SetParent(nullptr, true);
        engine->Destroy(offered);
        if (i % 500 == 499)
            Frames(1);  // removes what was taken off
    }
    return t;
}

// Observed share against expected probability: within five standard errors (and 0.005, for
// the rarest levels), a bound a fault in a weight or a draw would break but chance does not.
void ExpectShare(int count, int total, double p, const std::string& name) {
    double share = static_cast<double>(count) / total;
    double bound = 5 * std::sqrt(p * (1 - p) / total) + 0.005;
    EXPECT_NEAR(share, p, bound) << name;
}

TEST_F(Generator, SinglePiecesFollowTheWeightsOfEachList) {
    for (size_t list = 0; list < kWeights.size(); ++list) {
        SetUp();
        // No two neighbouring empty tiles: only single pieces come.
        PlaceBoard({"1.1.1", ".1.1.", "1.1.1", ".1.1.", "1.1.1"});
        board().highestMergeLevelAchieved = kHighestFor[list];
        GeneratePieces& gen = generator();
        gen.SetEnabled(false);  // only the direct calls below deal
        const int deals = 3000;
        Tally t = Deal(gen, deals);
        EXPECT_EQ(gen.allMergeLevelIndex, static_cast<int>(list));
        ASSERT_EQ(t.singles, deals) << "list " << list;
        int entries = 0;
        for (int w : kWeights[list])
            entries += w;
        for (size_t level = 0; level < kWeights[list].size(); ++level)
            ExpectShare(t.single[static_cast<int>(level)], deals,
                        static_cast<double>(kWeights[list][level]) / entries,
                        "list " + std::to_string(list) + ", level " + std::to_string(level + 1));
        EXPECT_EQ(t.single.count(static_cast<int>(kWeights[list].size())), 0u)
            << "list " << list << " deals no level beyond it";
    }
}

TEST_F(Generator, PairsComeHalfTheTimeWithTheirFirstCellRedrawnAndTheSecondHigher) {
    for (size_t list = 0; list < kWeights.size(); ++list) {
        SetUp();
        int highest = kHighestFor[list];
        board().highestMergeLevelAchieved = highest;
        GeneratePieces& gen = generator();
        gen.SetEnabled(false);
        const int deals = 3000;
        Tally t = Deal(gen, deals);
        std::string name = "list " + std::to_string(list);
        ExpectShare(t.pairs, deals, 0.5, name + ": share of pairs");

        // Expected pair shares: the first cell from the list without the highest merged level
        // and the top level, the second from the entries above the first.
        const std::vector<int>& w = kWeights[list];
        int firstTotal = 0;
        for (size_t a = 0; a < w.size(); ++a)
            if (static_cast<int>(a) != highest && a != 6)
                firstTotal += w[a];
        for (auto& [cells, count] : t.pair) {
            EXPECT_LT(cells.first, cells.second) << name;
            EXPECT_NE(cells.first, highest) << name;
            EXPECT_NE(cells.first, 6) << name;
        }
        for (size_t a = 0; a < w.size(); ++a) {
            if (static_cast<int>(a) == highest || a == 6)
                continue;
            int above = 0;
            for (size_t b = a + 1; b < w.size(); ++b)
                above += w[b];
            for (size_t b = a + 1; b < w.size(); ++b) {
                double p = static_cast<double>(w[a]) / firstTotal * w[b] / above;
                ExpectShare(t.pair[{static_cast<int>(a), static_cast<int>(b)}], t.pairs, p,
                            name + ", pair " + std::to_string(a + 1) + "+" + std::to_string(b + 1));
            }
        }
    }
}

TEST_F(Generator, AtTheStartEveryPairIsLevelOneAndLevelTwo) {
    GeneratePieces& gen = generator();
    gen.SetEnabled(false);
    Tally t = Deal(gen, 400);
    ASSERT_GT(t.pairs, 0);
    EXPECT_EQ(t.pair.size(), 1u);
    EXPECT_EQ(t.pair.count({0, 1}), 1u);
}

TEST_F(Generator, APairComesOnlyWhereTwoNeighbouringTilesAreEmpty) {
    // The only two neighbouring empty tiles are (4, 3) and (4, 4).
    PlaceBoard({"12121", "21212", "12121", "21212", "121.."});
    ASSERT_TRUE(board().CheckForDoubleSpace());
    GeneratePieces& gen = generator();
    gen.SetEnabled(false);
    EXPECT_GT(Deal(gen, 200).pairs, 0);
    // Fill one of them: single pieces only.
    PlacePiece(4, 3, PieceValue::levelThree, 99);
    ASSERT_FALSE(board().CheckForDoubleSpace());
    EXPECT_EQ(Deal(gen, 200).pairs, 0);
}

TEST_F(Generator, NoDealWhileAPieceIsOnOfferOrATileMerges) {
    Frames(2);  // the first fixed step falls in the second frame
    engine::GameObject* first = Offer();
    ASSERT_NE(first, nullptr) << "the first fixed step deals";
    int dealt = GeneratePieces::totalPieces();
    Seconds(1);
    EXPECT_EQ(Offer(), first);
    EXPECT_EQ(GeneratePieces::totalPieces(), dealt);

    tile(0, 0).isMerging = true;
    extra().KillOneBox();
    Seconds(1);
    EXPECT_EQ(Offer(), nullptr) << "waits for the merge";
    board().highestMergeLevelAchieved = 7;
    tile(0, 0).isMerging = false;
    Frames(1);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(generator().allMergeLevelIndex, 5) << "from the list the merge reached";
}

TEST_F(Generator, CountsCellsAndResetStartsOver) {
    GeneratePieces& gen = generator();
    OfferSingle(PieceValue::levelTwo);
    EXPECT_EQ(GeneratePieces::totalPieces(), 1);
    OfferPair(PieceValue::levelOne, PieceValue::levelThree);
    EXPECT_EQ(GeneratePieces::totalPieces(), 3);
    EXPECT_EQ(gen.pieceOneValue, 0);
    EXPECT_EQ(gen.pieceTwoValue, 2);
    gen.Reset();
    EXPECT_EQ(GeneratePieces::totalPieces(), 0);
    EXPECT_EQ(gen.pieceOneValue, 0);
    EXPECT_EQ(gen.pieceTwoValue, -1);
    EXPECT_EQ(gen.allMergeLevelIndex, 0);
}

TEST_F(Generator, TheBoxesFollowWhatIsDealt) {
    UIManager& ui = *engine::Instance<UIManager>();
    OfferPair(PieceValue::levelOne, PieceValue::levelTwo);
    EXPECT_TRUE(ui.boxHolder->activeSelf());
    EXPECT_FALSE(ui.centerBox->gameObject().activeSelf());
    ui.RotateBoxes();
    OfferPair(PieceValue::levelOne, PieceValue::levelTwo);
    EXPECT_EQ(ui.boxHolder->transform().localRotationZ(), 0) << "a new pair turns them back";
    OfferSingle(PieceValue::levelOne);
    EXPECT_FALSE(ui.boxHolder->activeSelf());
    EXPECT_TRUE(ui.centerBox->gameObject().activeSelf());
}

TEST_F(Generator, APowerupIsDealtOnceUnderAGlowThatIsGoneAfterOneAndAHalfSeconds) {
    GeneratePieces& gen = generator();
    gen.GeneratePowerup();
    gen.GeneratePowerup();
    engine::GameObject& tileObj = *gen.powerupTile;
    ASSERT_EQ(tileObj.childCount(), 1);
    EXPECT_EQ(tileObj.GetChild(0)->tag, "Powerup");
    EXPECT_EQ(GeneratePieces::totalPieces(), 0) << "power-ups are not counted";
    engine::GameObject* glow = tileObj.parent()->FindChild("Glow");
    ASSERT_NE(glow, nullptr) << "beside the tile, not on it";
    engine::Ref<engine::GameObject> glowRef = glow;
    EXPECT_EQ(glow->transform().position(), tileObj.transform().position());
    Seconds(0.5);
    EXPECT_GE(glow->GetComponent<engine::Image>()->canvasAlpha, 1.0f) << "faded in";
    Seconds(0.95);
    EXPECT_TRUE(glowRef);
    Seconds(0.1);
    EXPECT_FALSE(glowRef);
}

}  // namespace
}  // namespace Velmora::Tessaly
