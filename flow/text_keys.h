// The text keys the interface, the share message and the notifications look up. "TxtRateus" and
// "TxtRateUs" are two different keys.
#pragma once

#include <array>
#include <string_view>

namespace Velmora::Tessaly::TextKeys {

// Each constant is spelled exactly like the text it holds, and two keys are equal only when every
// character matches, letter case included. A new key also needs an entry in All and a higher count
// there: one entry more than the count does not compile, while a count set too high compiles and
// leaves empty keys at the end.
inline constexpr std::string_view AppName = "AppName";
inline constexpr std::string_view BtnLater = "BtnLater";
inline constexpr std::string_view BtnNever = "BtnNever";
// Not to be mixed up with BtnNotNow further down: the two names differ by three letters, and using
// one for the other still compiles.
inline constexpr std::string_view BtnNow = "BtnNow";
inline constexpr std::string_view BtnRestart = "BtnRestart";
// The numbered notices run from 01 to 04 with a leading zero. A key put together from a number
// must keep both digits: 3 has to give "Notice03", since "Notice3" is not in All.
inline constexpr std::string_view Notice01 = "Notice01";
inline constexpr std::string_view Notice02 = "Notice02";
inline constexpr std::string_view Notice03 = "Notice03";
inline constexpr std::string_view Notice04 = "Notice04";
inline constexpr std::string_view NoticeTitle = "NoticeTitle";
// A separate key from TxtLanguage below; a text file needs an entry for each, even where a
// language words both alike.
inline constexpr std::string_view TitleLanguage = "TitleLanguage";
// Three keys speak of a best: TxtBest, TxtBestScore and NameBest. Each is looked up by itself, so
// a change to the wording of one leaves the other two as they were.
inline constexpr std::string_view TxtBest = "TxtBest";
inline constexpr std::string_view TxtBomb = "TxtBomb";
inline constexpr std::string_view TxtClear = "TxtClear";
inline constexpr std::string_view TxtDelete = "TxtDelete";
inline constexpr std::string_view TxtGameOver = "TxtGameOver";
inline constexpr std::string_view TxtHelp = "TxtHelp";
// Differs from TxtRateUs only in the case of one letter. Anything that folds case, such as a
// lookup that lowers its keys or a tidy-up of the spelling, would make the two collide and lose
// one text.
inline constexpr std::string_view TxtRateus = "TxtRateus";
inline constexpr std::string_view TxtScore = "TxtScore";
// The small "c" is part of the key. Writing it as "TxtClose", like its neighbours, would ask for a
// key that All does not list; renaming it means changing the constant, its text and the entry in
// each text file together.
inline constexpr std::string_view Txtclose = "Txtclose";
inline constexpr std::string_view TxtOpenLink = "TxtOpenLink";
inline constexpr std::string_view BtnDownload = "BtnDownload";
// Here the "g" is small, unlike in TxtGameOver; the text files must spell it the same way.
inline constexpr std::string_view TxtMoregame = "TxtMoregame";
inline constexpr std::string_view TxtSetting = "TxtSetting";
inline constexpr std::string_view TxtRateUs = "TxtRateUs";
inline constexpr std::string_view TxtLanguage = "TxtLanguage";
inline constexpr std::string_view BtnFollow = "BtnFollow";
inline constexpr std::string_view BtnOpen = "BtnOpen";
inline constexpr std::string_view TxtInvite = "TxtInvite";
// The thirty keys from AppName to this one open All in the same order as they are declared.
inline constexpr std::string_view ShareMsg = "ShareMsg";
// The undo control's label.
inline constexpr std::string_view TxtUndo = "TxtUndo";

// Statistics, the game over's record, reduced motion and the first-game hints.
inline constexpr std::string_view TxtStats = "TxtStats";
// The nine keys from here to TxtTimePlayed stand in the same order as StatsPanel::Figure, from
// GamesPlayed to TimePlayed. A figure put into one list needs its place in the other, or labels
// and values matched by position would shift against each other.
inline constexpr std::string_view TxtGamesPlayed = "TxtGamesPlayed";
inline constexpr std::string_view TxtBestScore = "TxtBestScore";
inline constexpr std::string_view TxtAverageScore = "TxtAverageScore";
inline constexpr std::string_view TxtHighestLevel = "TxtHighestLevel";
inline constexpr std::string_view TxtMerges = "TxtMerges";
inline constexpr std::string_view TxtLongestChain = "TxtLongestChain";
inline constexpr std::string_view TxtBombsUsed = "TxtBombsUsed";
inline constexpr std::string_view TxtPowerupsUsed = "TxtPowerupsUsed";
inline constexpr std::string_view TxtTimePlayed = "TxtTimePlayed";
inline constexpr std::string_view BtnResetStats = "BtnResetStats";
// The question and the control that confirms it have separate keys, as the reset takes two steps
// in StatsPanel: AskReset shows the question and ConfirmReset removes the figures.
inline constexpr std::string_view TxtResetStatsAsk = "TxtResetStatsAsk";
inline constexpr std::string_view BtnResetConfirm = "BtnResetConfirm";
// TxtNewBest and TxtPreviousBest are separate whole texts; neither is made from the other.
inline constexpr std::string_view TxtNewBest = "TxtNewBest";
inline constexpr std::string_view BtnLookBoard = "BtnLookBoard";
inline constexpr std::string_view TxtReducedMotion = "TxtReducedMotion";
inline constexpr std::string_view BtnHowToPlay = "BtnHowToPlay";
inline constexpr std::string_view HintDrag = "HintDrag";
inline constexpr std::string_view HintMerge = "HintMerge";
inline constexpr std::string_view HintTurn = "HintTurn";
inline constexpr std::string_view HintTrash = "HintTrash";
// This key is also the beginning of HintBombDim, so a search by prefix would find both; only a
// comparison of the whole key tells them apart.
inline constexpr std::string_view HintBomb = "HintBomb";
// In All, TxtUndo follows this key although it is declared before the statistics keys. A position
// in All therefore does not follow the order of declaration, and code should go by the key and not
// by its index.
inline constexpr std::string_view HintSevens = "HintSevens";

// The first hour: the rules screen, the game over's note, the cards' texts, the notices.
inline constexpr std::string_view HintBombDim = "HintBombDim";
inline constexpr std::string_view TxtToolsNeedRoom = "TxtToolsNeedRoom";
// The "How" keys come as four pairs, each title followed by its text: Merge, Tools, Top and Power.
// A further topic needs both keys of its pair, here and in All.
inline constexpr std::string_view HowMergeTitle = "HowMergeTitle";
inline constexpr std::string_view HowMergeText = "HowMergeText";
inline constexpr std::string_view HowToolsTitle = "HowToolsTitle";
inline constexpr std::string_view HowToolsText = "HowToolsText";
inline constexpr std::string_view HowTopTitle = "HowTopTitle";
inline constexpr std::string_view HowTopText = "HowTopText";
inline constexpr std::string_view HowPowerTitle = "HowPowerTitle";
inline constexpr std::string_view HowPowerText = "HowPowerText";
inline constexpr std::string_view BtnNext = "BtnNext";
inline constexpr std::string_view TxtPreviousBest = "TxtPreviousBest";
inline constexpr std::string_view TxtPictureSaved = "TxtPictureSaved";
inline constexpr std::string_view TxtCopied = "TxtCopied";
inline constexpr std::string_view TxtAdTitle = "TxtAdTitle";
inline constexpr std::string_view BtnSkip = "BtnSkip";
inline constexpr std::string_view TxtRewardIn = "TxtRewardIn";
inline constexpr std::string_view TxtRewardEarned = "TxtRewardEarned";
inline constexpr std::string_view TxtReviewAsk = "TxtReviewAsk";
// A key of its own beside BtnLater and BtnNever, so these refusals can be worded differently in
// each language.
inline constexpr std::string_view BtnNotNow = "BtnNotNow";
inline constexpr std::string_view BtnSubmit = "BtnSubmit";
inline constexpr std::string_view BtnMainMenu = "BtnMainMenu";
inline constexpr std::string_view BtnReload = "BtnReload";
inline constexpr std::string_view TxtFontMissing = "TxtFontMissing";

// What the game says of the board and of each move, in the page's mirror for screen
// readers and in the desktop's spoken moves (flow/announcements.h).
inline constexpr std::string_view SayCell = "SayCell";
// The empty cell has a whole sentence of its own instead of SayCell with a blank filled in, so a
// translation can word it freely.
inline constexpr std::string_view SayCellEmpty = "SayCellEmpty";
inline constexpr std::string_view SayPlaced = "SayPlaced";
inline constexpr std::string_view SayRefused = "SayRefused";
// SayRefused and SayRefusedAt are two sentences, not one sentence and an ending; a translator has
// to supply both in full.
inline constexpr std::string_view SayRefusedAt = "SayRefusedAt";
inline constexpr std::string_view SayMerged = "SayMerged";
inline constexpr std::string_view SayMergedTop = "SayMergedTop";
inline constexpr std::string_view SayCleared = "SayCleared";
// The singular has its own key beside SayCleared. Languages form their plurals differently, so the
// sentence for one cannot be got by changing a number in the other.
inline constexpr std::string_view SayClearedOne = "SayClearedOne";
inline constexpr std::string_view SayBombEarned = "SayBombEarned";
inline constexpr std::string_view SayPowerupUsed = "SayPowerupUsed";
inline constexpr std::string_view SayTrashed = "SayTrashed";
inline constexpr std::string_view SayDealt = "SayDealt";
// GameEvents::PieceDealt carries a pair flag, and the two kinds of deal have a sentence each:
// SayDealt and this one.
inline constexpr std::string_view SayDealtPair = "SayDealtPair";
inline constexpr std::string_view SayPowerupDealt = "SayPowerupDealt";
inline constexpr std::string_view SayGameOver = "SayGameOver";
inline constexpr std::string_view SayScore = "SayScore";
inline constexpr std::string_view SayUndone = "SayUndone";
// The count words cover 3 to 9 and nothing else. A key built from a number must be checked against
// that range first: 7 gives "SayCount7", but 2 or 10 would give a key that is not in All.
inline constexpr std::string_view SayCount3 = "SayCount3";
inline constexpr std::string_view SayCount4 = "SayCount4";
inline constexpr std::string_view SayCount5 = "SayCount5";
inline constexpr std::string_view SayCount6 = "SayCount6";
inline constexpr std::string_view SayCount7 = "SayCount7";
inline constexpr std::string_view SayCount8 = "SayCount8";
inline constexpr std::string_view SayCount9 = "SayCount9";
inline constexpr std::string_view SayBomb = "SayBomb";
inline constexpr std::string_view SayClearRow = "SayClearRow";
inline constexpr std::string_view SayClearColumn = "SayClearColumn";
// The double clear is a third key and not SayClearRow joined to SayClearColumn, so its word order
// is free in each language.
inline constexpr std::string_view SayClearRowAndColumn = "SayClearRowAndColumn";
inline constexpr std::string_view NameBoard = "NameBoard";
inline constexpr std::string_view NameOffer = "NameOffer";
inline constexpr std::string_view NameOfferPair = "NameOfferPair";
// The offer has three forms: NameOffer, NameOfferPair and this one. Code that picks a name has to
// choose among all three.
inline constexpr std::string_view NameOfferNone = "NameOfferNone";
// The turns are named by angles from 0 to 270 in quarter steps. An angle has to be brought into
// that range before it picks a key: one turn of -90 degrees from 0 is 270, and four such turns
// come back to 0; "NameTurn-90" and "NameTurn360" do not exist.
inline constexpr std::string_view NameTurn0 = "NameTurn0";
inline constexpr std::string_view NameTurn90 = "NameTurn90";
inline constexpr std::string_view NameTurn180 = "NameTurn180";
inline constexpr std::string_view NameTurn270 = "NameTurn270";
inline constexpr std::string_view NameTrash = "NameTrash";
inline constexpr std::string_view NameBombs = "NameBombs";
inline constexpr std::string_view NamePowerup = "NamePowerup";
// A whole name for the case without a power-up, so NamePowerup need not be filled with an empty
// value.
inline constexpr std::string_view NamePowerupNone = "NamePowerupNone";
inline constexpr std::string_view NameScore = "NameScore";
inline constexpr std::string_view NameBest = "NameBest";
inline constexpr std::string_view NameMoves = "NameMoves";
// The names of the controls that show a picture alone.
inline constexpr std::string_view NameMusic = "NameMusic";
// For a control that shows only a picture these names are its only words, so a missing entry
// leaves nothing else to read out.
inline constexpr std::string_view NameSound = "NameSound";
inline constexpr std::string_view NameFacebook = "NameFacebook";
inline constexpr std::string_view NameTwitter = "NameTwitter";
inline constexpr std::string_view NamePlay = "NamePlay";
inline constexpr std::string_view NameShareImage = "NameShareImage";
inline constexpr std::string_view NameVideo = "NameVideo";
inline constexpr std::string_view NameStars = "NameStars";

// The accessibility panel: the theme, spoken moves and vibration.
inline constexpr std::string_view TxtAccess = "TxtAccess";
inline constexpr std::string_view TxtTheme = "TxtTheme";
// One key for each of the three themes. A further theme needs its key here, its entry in All and
// its text in every language.
inline constexpr std::string_view BtnThemeStandard = "BtnThemeStandard";
inline constexpr std::string_view BtnThemeDark = "BtnThemeDark";
inline constexpr std::string_view BtnThemeHighContrast = "BtnThemeHighContrast";
inline constexpr std::string_view TxtSpokenMoves = "TxtSpokenMoves";
// A second text beside TxtSpokenMoves, for the state in which the setting cannot be offered; both
// must be present in the text files.
inline constexpr std::string_view TxtSpokenMovesUnavailable = "TxtSpokenMovesUnavailable";
// The last key in All as well. The groups there add up to its count: 30 first keys, 23 from the
// statistics to the hints, 1 for undo, 24 of the first hour, 44 for the board and moves, 8 picture
// names and 8 for accessibility make 138.
inline constexpr std::string_view TxtHaptics = "TxtHaptics";

// Every key; each language's text file must have them all.
inline constexpr std::array<std::string_view, 138> All = {
    AppName,
    BtnLater,
    BtnNever,
    BtnNow,
    BtnRestart,
    Notice01,
    Notice02,
    Notice03,
    Notice04,
    NoticeTitle,
    TitleLanguage,
    TxtBest,
    TxtBomb,
    TxtClear,
    TxtDelete,
    TxtGameOver,
    TxtHelp,
    TxtRateus,
    TxtScore,
    Txtclose,
    TxtOpenLink,
    BtnDownload,
    TxtMoregame,
    TxtSetting,
    TxtRateUs,
    TxtLanguage,
    BtnFollow,
    BtnOpen,
    TxtInvite,
    ShareMsg,
    // Statistics, the game over's record, reduced motion and the first-game hints.
    TxtStats,
    TxtGamesPlayed,
    TxtBestScore,
    TxtAverageScore,
    TxtHighestLevel,
    TxtMerges,
    TxtLongestChain,
    TxtBombsUsed,
    TxtPowerupsUsed,
    TxtTimePlayed,
    BtnResetStats,
    TxtResetStatsAsk,
    BtnResetConfirm,
    TxtNewBest,
    BtnLookBoard,
    TxtReducedMotion,
    BtnHowToPlay,
    HintDrag,
    HintMerge,
    HintTurn,
    HintTrash,
    HintBomb,
    HintSevens,
    // The undo control.
    TxtUndo,
    // The first hour.
    HintBombDim,
    TxtToolsNeedRoom,
    HowMergeTitle,
    HowMergeText,
    HowToolsTitle,
    HowToolsText,
    HowTopTitle,
    HowTopText,
    HowPowerTitle,
    HowPowerText,
    BtnNext,
    TxtPreviousBest,
    TxtPictureSaved,
    TxtCopied,
    TxtAdTitle,
    BtnSkip,
    TxtRewardIn,
    TxtRewardEarned,
    TxtReviewAsk,
    BtnNotNow,
    BtnSubmit,
    BtnMainMenu,
    BtnReload,
    TxtFontMissing,

    // The board and the moves in words; the accessibility panel.
    SayCell,
    SayCellEmpty,
    SayPlaced,
    SayRefused,
    SayRefusedAt,
    SayMerged,
    SayMergedTop,
    SayCleared,
    SayClearedOne,
    SayBombEarned,
    SayPowerupUsed,
    SayTrashed,
    SayDealt,
    SayDealtPair,
    SayPowerupDealt,
    SayGameOver,
    SayScore,
    SayUndone,
    SayCount3,
    SayCount4,
    SayCount5,
    SayCount6,
    SayCount7,
    SayCount8,
    SayCount9,
    SayBomb,
    SayClearRow,
    SayClearColumn,
    SayClearRowAndColumn,
    NameBoard,
    NameOffer,
    NameOfferPair,
    NameOfferNone,
    NameTurn0,
    NameTurn90,
    NameTurn180,
    NameTurn270,
    NameTrash,
    NameBombs,
    NamePowerup,
    NamePowerupNone,
    NameScore,
    NameBest,
    NameMoves,
    NameMusic,
    NameSound,
    NameFacebook,
    NameTwitter,
    NamePlay,
    NameShareImage,
    NameVideo,
    NameStars,
    TxtAccess,
    TxtTheme,
    BtnThemeStandard,
    BtnThemeDark,
    BtnThemeHighContrast,
    TxtSpokenMoves,
    TxtSpokenMovesUnavailable,
    TxtHaptics,
};

}  // namespace Velmora::Tessaly::TextKeys
