/*
 * Opens one file with libmpg123, scans it and divides its sample count by its rate; a failure
 * along the way leaves the result at 0.
 */
#include "platform/sdl/mp3_length.h"

#include <mpg123.h>

namespace engine::sdl {

float Mp3Length(const std::filesystem::path& file) {
    // Runs on the first call only; a failure is remembered, so later calls return 0 too.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready)
        return 0;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
        return 0;
    float seconds = 0;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    if (mpg123_open(handle, file.string().c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        // A full scan counts every frame; the LAME header's delay and padding are taken off.
        if (mpg123_scan(handle) == MPG123_OK &&
            mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
            // Samples per channel: 88200 at 44100 Hz make 2 seconds.
            off_t samples = mpg123_length(handle);
            if (samples > 0)
                seconds = static_cast<float>(samples) / static_cast<float>(rate);
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return seconds;
}

}  // namespace engine::sdl
