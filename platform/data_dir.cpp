/*
 * Works out folder paths from environment variables and falls back step by step to a default; it
 * creates no folder. The environment is read again on each call, and the pictures path rests on
 * the data path when no home is set.
 */
#include "platform/data_dir.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace {

// An environment folder counts only when set to an absolute path, as the XDG rules say.
std::optional<std::filesystem::path> EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// The pictures folder from user-dirs.dirs, which desktops write as XDG_PICTURES_DIR="$HOME/...".
std::optional<std::filesystem::path> UserDirsPictures(const std::filesystem::path& home) {
    const std::filesystem::path config = EnvFolder("XDG_CONFIG_HOME").value_or(home / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    const std::string prefix = "XDG_PICTURES_DIR=";
    std::string line;
    while (std::getline(in, line)) {
        // The key must start the line, so commented or indented lines are skipped. The first match
        // decides, even when its value is then rejected.
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string value = line.substr(prefix.size());
        // The size test keeps a lone quote from passing as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            return std::nullopt;
        }
        value = value.substr(1, value.size() - 2);
        // With home /home/a, "$HOME/Art" gives /home/a/Art. The slash is dropped too, because
        // joining a path that starts with one would discard home.
        if (value.rfind("$HOME/", 0) == 0) {
            return home / value.substr(6);
        }
        if (value.front() == '/') {
            return std::filesystem::path(value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path DataDir(const std::optional<std::filesystem::path>& override) {
    if (override) {
        return *override;
    }
    if (auto data = EnvFolder("XDG_DATA_HOME")) {
        return *data / "tessaly";
    }
    if (auto home = EnvFolder("HOME")) {
        return *home / ".local" / "share" / "tessaly";
    }
    // With an error_code, a failing current_path does not throw; the relative "." is used instead.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    const std::filesystem::path dir = (ec ? std::filesystem::path(".") : here) / "tessaly-data";
    Log::Info("No home folder is set; keeping the game's data in " + dir.string());
    return dir;
}

std::filesystem::path PicturesDir() {
    if (auto pictures = EnvFolder("XDG_PICTURES_DIR")) {
        return *pictures / "Tessaly";
    }
    if (auto home = EnvFolder("HOME")) {
        return UserDirsPictures(*home).value_or(*home / "Pictures") / "Tessaly";
    }
    return DataDir() / "Pictures";
}

}  // namespace engine
