#include "platform/asset_dir.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/log.h"

// Where an installed game keeps its data, seen from the folder of its program (the build gives
// the path of its install layout: ../share/tessaly for bin/ and share/).
#ifndef TESSALY_INSTALLED_DATA
#define TESSALY_INSTALLED_DATA "../share/tessaly"
#endif

namespace engine {

namespace {

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path FromEnv(const char* name, const char* below = nullptr) {
    const char* value = std::getenv(name);
    // An unset and an empty variable both give an empty path, which Find reads as no setting.
    if (!value || !*value)
        return {};
    std::filesystem::path p(value);
    return below ? p / below : p;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    // On Linux this link names the running program. Where it cannot be read, the error code
    // replaces an exception and the result is an empty path.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path Find() {
    // An explicit setting wins even when the folder is missing: the readers then name the path
    // the player gave, which is more useful than silently picking another folder.
    if (auto p = FromEnv("TESSALY_DATA_DIR"); !p.empty())
        return p;
    std::vector<std::filesystem::path> candidates;
    if (auto p = FromEnv("TESSALY_SOURCE_DIR", "data"); !p.empty())
        candidates.push_back(p);
    if (auto exe = ExecutableDir(); !exe.empty()) {
        // Relative to the program, so a package's prefix, a DESTDIR or a moved prefix all work.
        candidates.push_back((exe / TESSALY_INSTALLED_DATA).lexically_normal());
        candidates.push_back(exe / "data");
        candidates.push_back(exe.parent_path() / "data");
    }
    candidates.push_back(std::filesystem::path("data"));
    for (auto& c : candidates)
        if (IsDir(c))
            return c;
    return candidates.back();
}

}  // namespace

std::filesystem::path AssetDir() {
    auto& dir = Chosen();
    if (!dir) {
        dir = Find();
        if (IsDir(*dir))
            Log::Info("Data folder: " + dir->string());
        else
            Log::Error("Data folder not found (looked last at " + dir->string() +
                       "); set TESSALY_DATA_DIR");
    }
    return *dir;
}

void SetAssetDir(const std::filesystem::path& dir) {
    if (dir.empty())
        Chosen().reset();
    else
        Chosen() = dir;
}

}  // namespace engine
