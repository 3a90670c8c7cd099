// The names of the game's sounds: a clip is found by its name (SoundManager's constants are
// these). Code below the audio asks for a sound by name through GameEvents::SoundWanted.
#pragma once

namespace Velmora::Tessaly::SoundNames {

inline constexpr const char* MainMenuMusic = "casual_02_loop";
inline constexpr const char* InGameMusic = "casual_02_loop";
inline constexpr const char* ItemSelect = "MenuButton";
inline constexpr const char* BackButton = "BackButton";
inline constexpr const char* RotatePiece = "GamePieceRotate";
inline constexpr const char* DropPiece = "GamePieceDropped";
inline constexpr const char* NormalMerge = "MergeSmall";
inline constexpr const char* TopLevelMerge = "MergeBig";
inline constexpr const char* BombPowerup = "PowerUpBig";
inline constexpr const char* OtherPowerup = "PowerUpSmall";

}  // namespace Velmora::Tessaly::SoundNames
