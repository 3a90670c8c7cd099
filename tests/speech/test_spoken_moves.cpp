// Spoken moves on the desktop: the game's announcements said through speech-dispatcher's client
// library, here to a test server of its protocol (SSIP) on a Unix socket, which keeps what it is
// asked to say. A scripted game is played by keys and the texts the service got are checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/store_keys.h"
#include "flow/access_panel.h"
#include "flow/hints.h"
#include "flow/move_narrator.h"
#include "flow/trans_manager.h"
#include "flow/ui_manager.h"
#include "pieces/keyboard_play.h"
#include "platform/speech/speech_dispatcher.h"
#include "ssip_server.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using PV = PieceValue;

std::filesystem::path SocketPath(const char* name) {
    return std::filesystem::path(::testing::TempDir()) /
           ("tessaly-" + std::to_string(::getpid()) + "-" + name + ".sock");
}

class SpokenMoves : public GameFixture {
  protected:
    // Builds the game with a speech service at the address (the test server's, unless a test
    // names another) and spoken moves stored as given (-1: none stored).
    void Start(int stored = 1, std::string address = {}) {
        if (address.empty()) {
            server = std::make_unique<speechtest::SsipServer>(
                SocketPath("ssip"),
                std::vector<std::string>{"english\ten\tnone", "french\tfr\tnone"});
            address = server->address();
        }
        engine::SpeechDispatcherOptions options;
        options.address = address;
        options.autospawn = false;
        speech = std::make_unique<engine::SpeechDispatcher>(options);
        beforeLoad = [this, stored](engine::Engine& e) {
            e.services().speech = speech.get();
            Hints::MarkAllSeen(e.prefs());
            if (stored >= 0)
                e.prefs().SetInt(StoreKeys::SpokenMoves, stored);
        };
        GameFixture::SetUp();
        Frames(2);
    }
    void SetUp() override {}
    void TearDown() override {
        engine.reset();  // the scenes go before the service they speak through
        speech.reset();
        server.reset();
    }
    void Key(const std::string& key) {
        engine->input().QueueKey(key, false);
        Frames(1);
    }
    void FocusOn(int row, int column) {
        KeyboardPlay& keys = *engine::Instance<KeyboardPlay>();
        if (!keys.tileFocused())
            Key("ArrowUp");
        while (keys.focusedTile().row != row)
            Key(keys.focusedTile().row < row ? "ArrowDown" : "ArrowUp");
        while (keys.focusedTile().column != column)
            Key(keys.focusedTile().column < column ? "ArrowRight" : "ArrowLeft");
    }
    // Drops a single piece of that level on the tile by keys, and lets the board settle.
    void Drop(PV level, int row, int column) {
        OfferSingle(level);
        Frames(1);
        FocusOn(row, column);
        Key("Enter");
        Seconds(2);
    }
    const std::vector<std::string>& said() { return engine::Instance<MoveNarrator>()->said(); }

    std::unique_ptr<speechtest::SsipServer> server;
    std::unique_ptr<engine::SpeechDispatcher> speech;
};

TEST_F(SpokenMoves, AScriptedGameIsSpokenMoveByMoveInTheGamesLanguage) {
    Start();
    PlaceBoard({".....", ".....", "..1..", "...1.", "....."});
    const size_t before = said().size();
    Drop(PV::levelOne, 2, 3);  // three 1s merge into a 2
    FocusOn(2, 3);
    Key("Enter");  // refused: the 2 lies there
    engine::Instance<TransManager>()->Changelanguage("French");
    Drop(PV::levelFour, 0, 0);

    const std::vector<std::string> expected(said().begin() + static_cast<std::ptrdiff_t>(before),
                                            said().end());
    ASSERT_GE(expected.size(), 5u);
    EXPECT_NE(std::find_if(expected.begin(), expected.end(),
                           [](const std::string& s) {
                               return s.rfind(
                                          "1 placed at row 3, column 4. Three 1s merged into "
                                          "a 2. Score ",
                                          0) == 0;
                           }),
              expected.end())
        << ::testing::PrintToString(expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(), "Does not fit at row 3, column 4."),
              expected.end());
    EXPECT_NE(std::find(expected.begin(), expected.end(),
                        "4 posé en ligne 1, colonne 1. Score " +
                            FormatGroupedNumber(GameStats::Instance().GetPlayerScore(), ",") + "."),
              expected.end());
    // Everything said before the game was built here (its first deal) came too, first.
    ASSERT_TRUE(server->WaitForSpoken(said().size()));
    const std::vector<std::string> spoken = server->spoken();
    EXPECT_EQ(spoken, said()) << "every announcement, once, in order";

    // Each text at the "text" priority, in its language's voice.
    const std::vector<std::string> commands = server->commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "SET SELF PRIORITY TEXT"),
              commands.end());
    auto english = std::find(commands.begin(), commands.end(), "SET SELF LANGUAGE en");
    auto french = std::find(commands.begin(), commands.end(), "SET SELF LANGUAGE fr");
    ASSERT_NE(english, commands.end());
    ASSERT_NE(french, commands.end());
    EXPECT_LT(english - commands.begin(), french - commands.begin());
}

TEST_F(SpokenMoves, AreOffUntilChosenAndStopWhenTurnedOff) {
    Start(/*stored=*/-1);  // nothing stored, and no screen reader runs here
    PlaceBoard({"1...."});
    Drop(PV::levelTwo, 4, 4);
    EXPECT_TRUE(server->spoken().empty()) << "off by default";

    Click("options");
    Click("access");
    EXPECT_EQ(Object("SpokenMovesLabel").GetComponent<engine::Text>()->text, "Spoken moves");
    Click("spoken-moves");
    EXPECT_EQ(engine->prefs().GetInt(StoreKeys::SpokenMoves, 0), 1);
    Click("access-close");
    Drop(PV::levelThree, 4, 0);
    ASSERT_TRUE(server->WaitForSpoken(2));
    const std::vector<std::string> first = server->spoken();
    EXPECT_EQ(first.front().rfind("Next: a 3.", 0), 0u) << "the deal after the switch";
    EXPECT_EQ(first[1].rfind("3 placed at row 5, column 1.", 0), 0u) << first[1];

    const size_t count = server->spoken().size();
    Click("options");
    Click("access");
    Click("spoken-moves");
    EXPECT_EQ(engine->prefs().GetInt(StoreKeys::SpokenMoves, 1), 0);
    Click("access-close");
    Drop(PV::levelFour, 3, 0);
    const std::vector<std::string> commands = server->commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "CANCEL SELF"), commands.end())
        << "turning them off cuts short what is being said";
    EXPECT_EQ(server->spoken().size(), count) << "nothing more is said";
}

TEST_F(SpokenMoves, WithoutTheServiceTheSettingSaysSoAndPlayGoesOn) {
    Start(/*stored=*/1, "unix_socket:" + SocketPath("nobody").string());
    EXPECT_FALSE(speech->Available());
    EXPECT_TRUE(log.Contains("Speech: no speech service ("));
    Click("options");
    Click("access");
    EXPECT_EQ(Object("SpokenMovesLabel").GetComponent<engine::Text>()->text,
              "Spoken moves: no speech service");
    EXPECT_FALSE(Object("SpokenMoves").GetComponent<engine::Button>()->interactable);
    Click("access-close");
    PlaceBoard({"1...."});
    Drop(PV::levelTwo, 4, 4);
    EXPECT_EQ(Board()[4], "....2");
}

}  // namespace
}  // namespace Velmora::Tessaly
