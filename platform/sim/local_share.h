// The local share sheet: a picture becomes a PNG file in the player's pictures folder, a text
// goes to the clipboard.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/share.h"

namespace engine {

class SystemServices;

class LocalShare final : public ShareService {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // folder: where pictures go (created when missing); empty for a run that keeps nothing on
    // disk. system: the clipboard; may be null.
    LocalShare(std::filesystem::path folder, SystemServices* system, Clock clock = {});

    // Writes the picture as "Tessaly-<date>-<time>.png" (a number added when that name is taken)
    // and logs its path (Saved); a folder or file that cannot be written gives one error line.
    // Without a folder nothing is written and an information line says so (NotShared).
    ShareOutcome ShareImage(const Texture& image) override;
    // Puts the text on the clipboard when there is one (Copied), and logs it.
    ShareOutcome ShareText(const std::string& text) override;

    const std::filesystem::path& folder() const { return folder_; }
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // The file of the latest picture written; empty before the first.
    const std::filesystem::path& lastPicture() const { return lastPicture_; }
    // The latest text shared; empty before the first.
    const std::string& lastText() const { return lastText_; }

  private:
    std::filesystem::path folder_;
    SystemServices* system_;
    Clock clock_;
    std::filesystem::path lastPicture_;
    std::string lastText_;
};

}  // namespace engine
