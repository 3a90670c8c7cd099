// Where the game keeps its files on the player's machine.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The folder of the game's store and log: override when given, else $XDG_DATA_HOME/tessaly, else
// ~/.local/share/tessaly; with no home folder at all, ./tessaly-data (said in one log line).
// Only computes the path; the folder is created by whoever writes there.
std::filesystem::path DataDir(const std::optional<std::filesystem::path>& override = std::nullopt);

// The folder for pictures the player shares: <pictures>/Tessaly, where <pictures> is
// $XDG_PICTURES_DIR, else the one named in the desktop's user-dirs.dirs, else ~/Pictures; with no
// home folder, DataDir()/Pictures.
std::filesystem::path PicturesDir();

}  // namespace engine
