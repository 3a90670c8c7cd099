// Each outside service failing in each way it can leaves the game playable: the failure is met
// through the real controls, the log gets the line the game names for it (and no error line
// twice), and then a whole game is played through the pointer to its end, restarted and begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game_stats.h"
#include "flow/game_over.h"
#include "flow/sound_manager.h"
#include "pieces/extra_manager.h"
#include "platform/instance.h"
#include "platform/sim/ad_network.h"
#include "services/rad.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using engine::LogLevel;

constexpr const char* kNotReady = "Reward based video ad is not ready yet";
constexpr const char* kRewarded = "========HandleRewardBasedVideoRewarded========";
constexpr const char* kClosed = "HandleRewardedAdClosed event received";

class ServiceFaults : public GameFixture {
  public:
    // Every game over captures the screen; a small screen keeps that quick.
    ServiceFaults() { backend.SetScreenSize(360, 640); }

    // What the table of faults below uses.
    using GameFixture::adOptions;
    using GameFixture::ads;
    using GameFixture::analytics;
    using GameFixture::beforeLoad;
    using GameFixture::Board;
    using GameFixture::Click;
    using GameFixture::DragObject;
    using GameFixture::engine;
    using GameFixture::extra;
    using GameFixture::FillTheTrash;
    using GameFixture::Frames;
    using GameFixture::Offer;
    using GameFixture::OfferSingle;
    using GameFixture::Padded;
    using GameFixture::Panels;
    using GameFixture::PlaceBoard;
    using GameFixture::review;
    using GameFixture::Seconds;
    using GameFixture::TileCentre;

    // A new game from the settings panel, as a player makes one mid-game.
    void RestartFromTheSettings() {
        Click("options");
        Click("settings-restart");
        Seconds(0.5);
    }
    bool Shown(std::string_view panel) const {
        std::vector<std::string> open = Panels();
        return std::find(open.begin(), open.end(), panel) != open.end();
    }

    // A whole game through the pointer: the piece on offer onto the first tile where it fits
    // until the board is full and the game-over panel opens; then the panel's restart, and the
    // first piece of the new game.
    void PlayAWholeGame() {
        for (int moves = 0; moves < 1000 && !engine::Instance<GameOver>()->gameIsOver; ++moves) {
            for (int i = 0; i < 120 && (!Offer() || board().AreTilesMerging()); ++i)
                Frames(1);
            if (engine::Instance<GameOver>()->gameIsOver)
                break;
            engine::GameObject* offer = Offer();
            ASSERT_NE(offer, nullptr) << "no piece is dealt after move " << moves;
            TwoPiece* pair = offer->GetComponent<TwoPiece>();
            bool placed = false;
            // A pair lies across at its first turn, its second cell to the right; one tap turns
            // it upright, its second cell below.
            for (int turn = 0; turn < (pair ? 2 : 1) && !placed; ++turn)
                for (int r = 0; r < 5 && !placed; ++r)
                    for (int c = 0; c < 5 && !placed; ++c) {
                        int r2 = r + turn, c2 = c + 1 - turn;
                        if (tile(r, c).gamePiece ||
                            (pair && (r2 > 4 || c2 > 4 || tile(r2, c2).gamePiece)))
                            continue;
                        if (turn == 1)
                            Tap(*pair->piece1);
                        DragObject(pair ? *pair->piece1 : *offer, TileCentre(r, c));
                        placed = true;
                    }
            ASSERT_TRUE(placed) << "the piece on offer fits nowhere, yet the game goes on";
            Seconds(0.5);
        }
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver)
            << "the game did not end: " << ::testing::PrintToString(Board()) << " offer "
            << (Offer() != nullptr) << " merging " << board().AreTilesMerging();
        EXPECT_GT(GameStats::Instance().playerScore, 0);
        Seconds(0.4);  // the panel slides in
        Click("restart");
        Seconds(0.5);
        for (const char* cover : {"review-close", "rate-later"})
            if (Shown(cover == std::string("review-close") ? "review" : "rate")) {
                Click(cover);
                Seconds(0.5);
            }
        EXPECT_EQ(Board(), Padded({}));
        ASSERT_NE(Offer(), nullptr) << "the new game deals no piece";
        engine::GameObject* offer = Offer();
        TwoPiece* pair = offer->GetComponent<TwoPiece>();
        DragObject(pair ? *pair->piece1 : *offer, TileCentre(2, 2));
        EXPECT_TRUE(tile(2, 2).gamePiece) << "the first piece of the new game does not land";
    }

    // No error line is written twice (a failure is said once, not at every frame), but for the
    // ones the game writes at every call by design (a missing clip at every play).
    void ExpectNoRepeatedErrors(const std::vector<std::string>& everyCall) {
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error)
                errors.push_back(line.text);
        for (const std::string& text : errors) {
            if (std::find(everyCall.begin(), everyCall.end(), text) == everyCall.end()) {
                EXPECT_EQ(std::count(errors.begin(), errors.end(), text), 1) << text;
            }
        }
    }
};

struct Fault {
    const char* name;
    // Sets the failure up for the next SetUp (adOptions, or beforeLoad, which runs once the
    // fixture's services are in place and before the scene loads).
    std::function<void(ServiceFaults&)> configure;
    // Meets the failure through the game's controls.
    std::function<void(ServiceFaults&)> provoke;
    // Lines the game names for the failure: each must be in the log.
    std::vector<std::pair<LogLevel, std::string>> lines;
    // Lines that must not be: a reward that is not earned, say.
    std::vector<std::string> absent;
    // Error lines the game writes at every call that fails, by design.
    std::vector<std::string> everyCall = {};
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class EachFault : public ServiceFaults, public ::testing::WithParamInterface<Fault> {};

const Fault kFaults[] = {
    {"ads that never load",
     [](ServiceFaults& t) { t.adOptions.fill = engine::AdFill::Never; },
     [](ServiceFaults& t) {
         t.Seconds(1.1);
         t.FillTheTrash();
         t.Click("trash-video");
         t.Seconds(6);
         EXPECT_EQ(t.extra().trashNum, 10) << "no video, no emptied trash";
     },
     {{LogLevel::Info, kNotReady}},
     {kRewarded}},
    {"ads that fail to load",
     [](ServiceFaults& t) { t.adOptions.fill = engine::AdFill::Fail; },
     [](ServiceFaults& t) {
         t.Seconds(1.1);
         t.Click("bomb-video");
         t.Seconds(6);
         EXPECT_EQ(t.extra().bombNum, 0) << "no video, no bomb";
     },
     {{LogLevel::Info, kNotReady}},
     {kRewarded}},
    {"an ad closed before its reward",
     [](ServiceFaults&) {},
     [](ServiceFaults& t) {
         t.Seconds(1.1);
         t.FillTheTrash();
         t.Click("trash-video");
         t.Seconds(2);
         t.Click("ad-skip");
         t.Seconds(1);
         EXPECT_EQ(t.extra().trashNum, 10) << "a skipped video grants nothing";
         EXPECT_FALSE(t.Shown("ad"));
     },
     {{LogLevel::Info, kClosed}},
     {kRewarded}},
    {"a review request that fails",
     [](ServiceFaults& t) {
         t.beforeLoad = [&t](engine::Engine& e) {
             t.review->options().requestError = 5;
             e.prefs().SetInt("ShowRate", 2);  // the next restart prompts
         };
     },
     [](ServiceFaults& t) {
         t.RestartFromTheSettings();
         EXPECT_TRUE(t.Shown("rate")) << "the game's own panel comes instead";
         t.Click("rate-later");
         t.Seconds(0.5);
     },
     {{LogLevel::Error, "requestFlowOperation:5"}},
     {"open review over !"}},
    {"a review launch that fails",
     [](ServiceFaults& t) {
         t.beforeLoad = [&t](engine::Engine& e) {
             t.review->options().launchError = 4;
             e.prefs().SetInt("ShowRate", 2);
         };
     },
     [](ServiceFaults& t) {
         t.RestartFromTheSettings();
         EXPECT_TRUE(t.Panels().empty()) << "a failed launch shows nothing";
         EXPECT_FALSE(t.engine->prefs().HasKey("InAppRate"));
     },
     {},
     {"open review over !"}},
    {"analytics that throws on every call",
     [](ServiceFaults& t) {
         t.beforeLoad = [&t](engine::Engine&) { t.analytics->options().fail = true; };
     },
     [](ServiceFaults& t) {
         // A reward is granted even though counting it fails.
         t.Seconds(1.1);
         t.FillTheTrash();
         t.Click("trash-video");
         t.Seconds(t.ads->options().videoSeconds + 0.2);
         t.Click("ad-close");
         t.Seconds(0.5);
         EXPECT_EQ(t.extra().trashNum, 0);
     },
     {{LogLevel::Error,
       "Could not set up Local Analytics: analytics: "
       "SetAnalyticsCollectionEnabled failed"},
      {LogLevel::Error, Plus::RAD::kAnalyticsFailure},
      {LogLevel::Error, GameOver::kAnalyticsFailure}},
     {}},
    {"a missing sound clip",
     [](ServiceFaults&) {},
     [](ServiceFaults& t) {
         auto& clips = engine::Instance<SoundManager>()->uiAndOtherSounds;
         std::erase_if(clips, [](const engine::ClipRef& c) { return c->name == "MergeSmall"; });
         t.PlaceBoard({"11..."});
         t.OfferSingle(PieceValue::levelOne);
         t.Frames(1);
         t.DragObject(*t.Offer(), t.TileCentre(0, 2));
         t.Seconds(1);
         std::string top = t.Board()[0];
         EXPECT_EQ(std::count(top.begin(), top.end(), '2'), 1) << "the merge ends: " << top;
         EXPECT_EQ(std::count(top.begin(), top.end(), '1'), 0) << "the merge ends: " << top;
     },
     {{LogLevel::Error, "Sound was not found"}},
     {},
     {"Sound was not found"}},
};

TEST_P(EachFault, LeavesTheGamePlayable) {
    const Fault& f = GetParam();
    f.configure(*this);
    SetUp();
    f.provoke(*this);
    PlayAWholeGame();
    for (const auto& [level, text] : f.lines)
        EXPECT_GE(log.Count(level, text), 1) << f.name << ": no line \"" << text << "\"";
    for (const std::string& text : f.absent)
        EXPECT_FALSE(log.Contains(text)) << f.name << ": \"" << text << "\"";
    ExpectNoRepeatedErrors(f.everyCall);
}

INSTANTIATE_TEST_SUITE_P(Services, EachFault, ::testing::ValuesIn(kFaults));

}  // namespace
}  // namespace Velmora::Tessaly
