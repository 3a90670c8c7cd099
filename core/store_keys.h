// The keys of the player's store (engine::Prefs), each with what it holds and who writes it. The
// texts are the stored format: a key's text never changes, or a player's store is read as empty.
#pragma once

#include <string_view>

namespace Velmora::Tessaly::StoreKeys {

// The best score ever, an integer that only grows; written by UIManager while a game passes it
// and by GameOver when a game ends.
inline constexpr std::string_view TopScore = "TopScore";

// The music switch, 1 on or 0 off; written by Setting, and by SoundManager when none is stored.
inline constexpr std::string_view Music = "Music";
// The sound effects switch, 1 on or 0 off; written like Music.
inline constexpr std::string_view Sound = "Sound";
// The chosen language's name ("English", ...); written by TransManager and Flag.
inline constexpr std::string_view UserLanguage = "userlanguage";
// 1 while motion is kept still, 0 while it plays; missing follows the system. Written by the
// settings panel's switch.
inline constexpr std::string_view ReducedMotion = "ReducedMotion";
// The chosen look: 0 the standard theme, 1 dark, 2 high contrast; missing follows the system (the
// browser's prefers-contrast and prefers-color-scheme). Written by the accessibility panel.
inline constexpr std::string_view Theme = "Theme";
// 1 while the moves are spoken (the desktop's speech service), 0 while not; missing follows
// whether a screen reader runs. Written by the accessibility panel.
inline constexpr std::string_view SpokenMoves = "SpokenMoves";
// 1 while the browser vibrates on a merge, a refused drop and a clearing, 0 while not; missing
// means on unless motion is reduced. Written by the accessibility panel.
inline constexpr std::string_view Haptics = "Haptics";
// One bit per first-time hint the player has seen; written by Hints.
inline constexpr std::string_view HintsSeen = "HintsSeen";

// The game in play as GameKeeper's text; written by GameKeeper, deleted when the game ends.
inline constexpr std::string_view SavedGame = "SavedGame";
// A saved game that could not be read, kept as it was; written by GameKeeper.
inline constexpr std::string_view SavedGameSetAside = "SavedGameSetAside";

// The statistics panel's figures, integers that only grow until a reset deletes them; written by
// PlayStatistics (the games played, its best score, highest level, merges, longest chain, bombs
// and power-ups used, seconds played).
inline constexpr std::string_view StatsGamesPlayed = "StatsGamesPlayed";
inline constexpr std::string_view StatsBestScore = "StatsBestScore";
inline constexpr std::string_view StatsHighestLevel = "StatsHighestLevel";
inline constexpr std::string_view StatsMerges = "StatsMerges";
inline constexpr std::string_view StatsLongestChain = "StatsLongestChain";
inline constexpr std::string_view StatsBombsUsed = "StatsBombsUsed";
inline constexpr std::string_view StatsPowerupsUsed = "StatsPowerupsUsed";
inline constexpr std::string_view StatsSecondsPlayed = "StatsSecondsPlayed";
// The last games' scores as text, oldest first ("120,40,3310"); written by PlayStatistics.
inline constexpr std::string_view StatsRecentScores = "StatsRecentScores";

// 1 once the player chose never to be asked for a rating; written by RateUsMangaer.
inline constexpr std::string_view AutoShowRate = "AutoShowRate";
// The rate prompt's counter of game ends (0, 1, 2); written by RateUsMangaer.
inline constexpr std::string_view ShowRate = "ShowRate";
// 1 once an in-app review went through, so later prompts use the own panel; written by
// RateUsMangaer.
inline constexpr std::string_view InAppRate = "InAppRate";

// The number of the next "Start<n>" analytics event; written by GameOver.
inline constexpr std::string_view Startstimes = "Startstimes";
// The number of the next "Ads<n>" analytics event; written by RAD.
inline constexpr std::string_view Adstimes = "Adstimes";

}  // namespace Velmora::Tessaly::StoreKeys
