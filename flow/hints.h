// The first-game hints: short lines that appear one at a time where they apply, each gone once
// the player does what it says or taps anywhere. A hint covers no control and takes no tap: the
// tap that dismisses it reaches what lies beneath. Which hints were seen is stored.
#pragma once

#include <array>
#include <string_view>

#include "core/store_keys.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace engine {
class Prefs;
}

namespace Velmora::Tessaly {

class Hints final : public engine::Component {
  public:
    enum Kind { Drag, Merge, Turn, Trash, Bomb, Sevens, kCount };
    // The hints' names (the simulator's `hint`), in the order they are offered.
    static constexpr std::array<const char*, kCount> kNames = {"drag",  "merge", "turn",
                                                               "trash", "bomb",  "sevens"};
    // The stored key: one bit per hint seen (bit 1 << Kind); bits are only ever added.
    static constexpr std::string_view kSeenKey = StoreKeys::HintsSeen;
    // Seconds between one hint going and the next appearing.
    static constexpr double kPause = 0.6;
    // The bubble that shows the hint and its text; neither takes taps.
    engine::Ref<engine::GameObject> bubble;
    engine::Ref<engine::Text> text;

    // Publishes this component: engine::Instance<Hints>().
    void Awake() override;
    // Dismisses the hint shown on a press, a key or once done, and at a game over; else shows the
    // first unseen hint that applies (not while a pointer is down or the game is over). A hint
    // never shows under a panel or a card: while one is open the bubble waits hidden, and presses
    // on the panel do not dismiss it.
    void Update() override;

    // The hint shown, or -1.
    int Showing() const { return showing_; }
    // The name of the hint shown, or null.
    const char* ShowingName() const { return showing_ < 0 ? nullptr : kNames[showing_]; }
    // Hides the hint shown and stores it as seen.
    void Dismiss();
    // "How to play": every hint may show once more, where it applies, as on a first start.
    void ShowAgain();
    // Shows key's text at once as a passing hint (an explanation of a control that did nothing,
    // such as the faded bomb): not stored, gone at the next press or key or after kExplainSeconds,
    // and replacing a first-game hint for the moment (which comes back later).
    void Explain(std::string_view key);
    static constexpr double kExplainSeconds = 4;
    // The key of the passing explanation shown, or empty.
    std::string_view Explaining() const { return explaining_; }
    // Stores every hint as seen (a start with no hints).
    static void MarkAllSeen(engine::Prefs& prefs);

  private:
    bool Seen(int kind) const;
    bool Applies(int kind) const;
    // The player has done what the hint says since it appeared.
    bool Done(int kind) const;
    void Show(int kind);
    // What Done compares with: the figures when the hint appeared.
    struct Marks {
        int pieces = 0, merges = 0, trash = 0, tools = 0, bombs = 0;
        float offerTurn = 0;
    };
    Marks Now() const;

    void ShowText(std::string_view key);
    void HideExplanation();
    // A panel or card is open over the game (the bubble would lie under it).
    bool Covered() const;

    int showing_ = -1;
    std::string_view explaining_;
    double explainUntil_ = 0;
    long long keys_ = 0;
    bool wasCovered_ = false;
    int again_ = 0;  // hints asked for again, not yet shown
    long long presses_ = 0;
    double quietUntil_ = 0;
    Marks marks_;
};

}  // namespace Velmora::Tessaly

namespace Velmora::Tessaly {

// While tools wait (a bomb of the stock, a dealt power-up) and two or fewer tiles are empty,
// the waiting tools pulse gently, since each needs an empty tile. Not under reduced motion.
class ToolPulse final : public engine::Component {
  public:
    static constexpr float kAmplitude = 0.08f;  // of the scale
    static constexpr float kPeriod = 0.9f;      // seconds
    static constexpr int kEmptyTiles = 2;

    void Update() override;
    // The tools pulsing now (0, 1 or 2).
    int Pulsing() const;

  private:
    std::array<engine::Ref<engine::GameObject>, 2> pulsed_;
};

}  // namespace Velmora::Tessaly
