// Where the game's read-only data (texts, settings, pictures, sounds) is found at run time.
#pragma once

#include <filesystem>

namespace engine {

// The data folder (the source tree's data/ during development). The first that applies:
//   1. the folder given to SetAssetDir (an option of the program, or a test);
//   2. $TESSALY_DATA_DIR;
//   3. $TESSALY_SOURCE_DIR/data (set for every test run by CTest);
//   4. the installed data, found from the executable's folder (../share/tessaly from bin/);
//   5. data/ next to the executable, then data/ in the executable's parent folder (an
//      in-tree build folder);
//   6. data/ in the working folder.
// The choice is made once, on first use, and logged in one line; a folder that does not exist is
// still returned (with an error line), so the readers report each missing file by its path.
std::filesystem::path AssetDir();

// Makes dir the data folder from now on (an empty path forgets the choice).
void SetAssetDir(const std::filesystem::path& dir);

}  // namespace engine
