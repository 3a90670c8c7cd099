// The text keys the interface, the share message and the notifications look up. "TxtRateus" and
// "TxtRateUs" are two different keys.
#pragma once

#include <array>
#include <string_view>

namespace Velmora::Tessaly::TextKeys {

inline constexpr std::string_view AppName = "AppName";
inline constexpr std::string_view BtnLater = "BtnLater";
inline constexpr std::string_view BtnNever = "BtnNever";
inline constexpr std::string_view BtnNow = "BtnNow";
inline constexpr std::string_view BtnRestart = "BtnRestart";
inline constexpr std::string_view Notice01 = "Notice01";
inline constexpr std::string_view Notice02 = "Notice02";
inline constexpr std::string_view Notice03 = "Notice03";
inline constexpr std::string_view Notice04 = "Notice04";
inline constexpr std::string_view NoticeTitle = "NoticeTitle";
inline constexpr std::string_view TitleLanguage = "TitleLanguage";
inline constexpr std::string_view TxtBest = "TxtBest";
inline constexpr std::string_view TxtBomb = "TxtBomb";
inline constexpr std::string_view TxtClear = "TxtClear";
inline constexpr std::string_view TxtDelete = "TxtDelete";
inline constexpr std::string_view TxtGameOver = "TxtGameOver";
inline constexpr std::string_view TxtHelp = "TxtHelp";
inline constexpr std::string_view TxtRateus = "TxtRateus";
inline constexpr std::string_view TxtScore = "TxtScore";
inline constexpr std::string_view Txtclose = "Txtclose";
inline constexpr std::string_view TxtOpenLink = "TxtOpenLink";
inline constexpr std::string_view BtnDownload = "BtnDownload";
inline constexpr std::string_view TxtMoregame = "TxtMoregame";
inline constexpr std::string_view TxtSetting = "TxtSetting";
inline constexpr std::string_view TxtRateUs = "TxtRateUs";
inline constexpr std::string_view TxtLanguage = "TxtLanguage";
inline constexpr std::string_view BtnFollow = "BtnFollow";
inline constexpr std::string_view BtnOpen = "BtnOpen";
inline constexpr std::string_view TxtInvite = "TxtInvite";
inline constexpr std::string_view ShareMsg = "ShareMsg";
// The undo control's label.
inline constexpr std::string_view TxtUndo = "TxtUndo";

// Every key; each language's text file must have them all.
// clang-format off
inline constexpr std::array<std::string_view, 31> All = {
    AppName,   BtnLater,    BtnNever,    BtnNow,      BtnRestart,    Notice01,
    Notice02,  Notice03,    Notice04,    NoticeTitle, TitleLanguage, TxtBest,
    TxtBomb,   TxtClear,    TxtDelete,   TxtGameOver, TxtHelp,       TxtRateus,
    TxtScore,  Txtclose,    TxtOpenLink, BtnDownload, TxtMoregame,   TxtSetting,
    TxtRateUs, TxtLanguage, BtnFollow,   BtnOpen,     TxtInvite,     ShareMsg,
    TxtUndo,
};
// clang-format on

}  // namespace Velmora::Tessaly::TextKeys
