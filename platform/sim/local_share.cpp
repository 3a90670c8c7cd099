/*
 * Shares a picture by saving it as a PNG in a folder, and a text by putting it on the clipboard.
 * ShareImage encodes the picture, picks an unused name from the time, writes a partial file and
 * renames it; a step that fails logs a line and returns NotShared. lastPicture_ changes only after
 * a successful save, whereas lastText_ is set whether or not the clipboard takes the text.
 */
#include "platform/sim/local_share.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/log.h"
#include "platform/png.h"
#include "platform/system_services.h"
#include "platform/texture.h"

namespace engine {
namespace {

std::string Stamp(std::chrono::system_clock::time_point at) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    // The calendar time below has no milliseconds, so they are taken from the time point: 1234567
    // ms % 1000 gives 567.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    // Fixed widths with leading zeros make the names sort by local time; tm_year counts from 1900
    // and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis.count()));
    return text;
}

}  // namespace

LocalShare::LocalShare(std::filesystem::path folder, SystemServices* system, Clock clock)
    : folder_(std::move(folder)), system_(system), clock_(std::move(clock)) {
    // From here on clock_ is callable, so ShareImage uses it unchecked.
    if (!clock_)
        clock_ = [] { return std::chrono::system_clock::now(); };
}

ShareOutcome LocalShare::ShareImage(const Texture& image) {
    std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) {
        Log::Error("Could not share the picture: it holds no pixels");
        return ShareOutcome::NotShared;
    }
    if (folder_.empty()) {
        Log::Info("The picture is not saved: this run keeps no files");
        return ShareOutcome::NotShared;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        Log::Error("Could not save the picture in " + folder_.string() + ": " + ec.message());
        return ShareOutcome::NotShared;
    }
    std::string base = "Tessaly-" + Stamp(clock_());
    std::filesystem::path file = folder_ / (base + ".png");
    // A second picture in the same millisecond gets the ending -2, a third -3. On an error exists
    // returns false, which ends the loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder_ / (base + "-" + std::to_string(n) + ".png");

    // Written beside its final name first, so a failed write never leaves half a picture.
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // Closed before the test, because the last buffered bytes may fail only when they are
        // flushed here.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, ec);
            Log::Error("Could not save the picture in " + folder_.string() +
                       ": the file cannot be written");
            return ShareOutcome::NotShared;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // A second error code keeps the removal from overwriting the rename's reason in ec, which
        // the message prints.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        Log::Error("Could not save the picture in " + folder_.string() + ": " + ec.message());
        return ShareOutcome::NotShared;
    }
    lastPicture_ = file;
    Log::Info("Picture saved to " + file.string());
    return ShareOutcome::Saved;
}

ShareOutcome LocalShare::ShareText(const std::string& text) {
    lastText_ = text;
    if (system_ && system_->SetClipboardText(text)) {
        Log::Info("Text copied to the clipboard: " + text);
        return ShareOutcome::Copied;
    }
    Log::Info("Text to share (no clipboard): " + text);
    return ShareOutcome::NotShared;
}

}  // namespace engine
