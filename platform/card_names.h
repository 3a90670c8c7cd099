// The object names of the cards that local services show over the game (platform/sim/: the card
// a rewarded video plays on, the review card). They belong to no backend: the game finds a card's
// controls by these names to tag them for the simulator, whichever services the program chose.
#pragma once

#include <string_view>

namespace engine::CardNames {

inline constexpr std::string_view kAdCard = "AdCard";
inline constexpr std::string_view kAdSkip = "AdSkip";
inline constexpr std::string_view kAdClose = "AdClose";
inline constexpr std::string_view kAdCountdown = "AdCountdown";

inline constexpr std::string_view kReviewCard = "ReviewCard";
inline constexpr std::string_view kReviewStar = "ReviewStar";  // followed by 1 to 5
inline constexpr std::string_view kReviewSubmit = "ReviewSubmit";
inline constexpr std::string_view kReviewClose = "ReviewClose";

}  // namespace engine::CardNames
