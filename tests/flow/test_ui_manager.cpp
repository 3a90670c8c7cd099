// The interface's score line and its opening of the game-over panel.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "flow/game_over.h"
#include "flow/ui_manager.h"
#include "platform/instance.h"
#include "platform/system_services.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Interface = GameFixture;

class DeviceWithSeparator final : public engine::SystemServices {
  public:
    explicit DeviceWithSeparator(std::string separator) : separator_(std::move(separator)) {}
    std::string DeviceLanguage() const override { return "German"; }
    std::string DeviceUniqueIdentifier() override { return "test-device"; }
    bool OpenURL(const std::string&) override { return false; }
    bool SetClipboardText(const std::string&) override { return false; }
    std::string NumberGroupSeparator() const override { return separator_; }

  private:
    std::string separator_;
};

// Groups count from the right, so 1234567 splits into 1, 234 and 567, and a minus sign takes no
// place in a group. INT_MIN is among the cases because its magnitude does not fit in an int.
TEST_F(Interface, SetScoreGroupsDigitsByThreesWithTheDevicesSeparator) {
    struct Case {
        int score;
        const char* separator;  // null: no system service
        const char* shown;
    } cases[] = {
        {1234567, nullptr, "1,234,567"},
        {0, nullptr, "0"},
        {12345, nullptr, "12,345"},
        {999, nullptr, "999"},
        {1000, nullptr, "1,000"},
        {-1234, nullptr, "-1,234"},
        {INT_MIN, nullptr, "-2,147,483,648"},
        {1234567, ".", "1.234.567"},
        {100000, "\u00a0", "100\u00a0000"},
    };
    UIManager& ui = *Object("Canvas").GetComponent<UIManager>();
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the null cases get a comma here,
        // in a device that is never installed.
        DeviceWithSeparator device(c.separator ? c.separator : ",");
        engine->services().system = c.separator ? &device : nullptr;
        ui.SetScore(c.score);
        EXPECT_EQ(ui.scoreText->text, c.shown) << c.score;
        // The device dies with this pass of the loop, so the engine must let go of its pointer
        // first.
        engine->services().system = nullptr;
    }
}

TEST_F(Interface, TheScoreLinesAreInPlaceAtStart) {
    UIManager& ui = *engine::Instance<UIManager>();
    EXPECT_EQ(&ui, Object("Canvas").GetComponent<UIManager>());
    EXPECT_EQ(ui.scoreText->text, "0");
    EXPECT_TRUE(ui.TopScoreText);
    // World y grows upwards: the score stands higher than the board's centre.
    EXPECT_GT(CenterOf(ui.scoreText->gameObject()).y, CenterOf(Object("GameBoardPanel")).y);
}

TEST_F(Interface, ShowGameOverPanelOpensThePanelAndRecordsTheEnd) {
    // Closed beforehand, so the panel found active below was opened by the call alone, with no
    // game played.
    EXPECT_FALSE(Object("GameOverPanel").activeSelf());
    engine::Instance<UIManager>()->ShowGameOverPanel();
    EXPECT_TRUE(Object("GameOverPanel").activeSelf());
    EXPECT_TRUE(engine::Instance<GameOver>()->gameIsOver);
}

}  // namespace
}  // namespace Velmora::Tessaly
