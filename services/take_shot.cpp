/*
 * Captures the main camera's view into a texture in memory, and loads PNG files into textures.
 * Start makes the off-screen target, ShotToShare starts the routine that renders into it over
 * several frames, and the pixels are then copied to capturedScreenshot for other components to
 * read. ImageToTexture2D is independent of that state and returns a texture even on failure.
 */
#include "services/take_shot.h"

#include <filesystem>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/image_decode.h"
#include "platform/keep_one.h"
#include "platform/log.h"
#include "platform/read_file.h"

namespace Velmora::Plus {

engine::Ref<TakeShot> TakeShot::instance_;

void TakeShot::Awake() {
    engine::KeepOnlyOne(*this, instance_);
}

void TakeShot::Start() {
    screenshotRT =
        std::make_shared<engine::RenderTexture>(engine::ScreenWidth(), engine::ScreenHeight(), 24);
}

void TakeShot::ShotToShare() {
    StartRoutine(CRCaptureScreenshot(0));
}

engine::Routine TakeShot::CRCaptureScreenshot(float delay) {
    co_await engine::WaitForSeconds{delay};
    co_await engine::WaitForEndOfFrame{};
    // The target exists only after Start; a capture that gets here earlier ends without touching
    // the last picture.
    if (!screenshotRT)
        co_return;
    engine::Camera& camera = engine().mainCamera();
    camera.targetTexture = screenshotRT;
    camera.Render();
    co_await engine::NextFrame{};
    // The camera must be detached again, or it would go on drawing into the target instead of the
    // screen.
    camera.targetTexture = nullptr;
    co_await engine::NextFrame{};

    // ReadPixels copies from the active target, so this has to be set before the read and is reset
    // after it.
    engine::Camera::active = screenshotRT;
    int width = screenshotRT->width();
    int height = screenshotRT->height();
    // The new texture is visible to others from here on, but the routine does not suspend again
    // before the pixels are applied.
    capturedScreenshot =
        std::make_shared<engine::Texture>(width, height, engine::TextureFormat::RGB24, false);
    engine::Camera::ReadPixels(*capturedScreenshot, 0, 0, width, height, 0, 0);
    capturedScreenshot->Apply();
    engine::Camera::active = nullptr;
    // The picture is in the texture now; the target's screen-sized pixels are not kept.
    screenshotRT->Release();
}

std::shared_ptr<engine::Texture> TakeShot::ImageToTexture2D(const std::string& filePath) {
    auto texture = std::make_shared<engine::Texture>(2, 2);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec))
        return texture;
    // Far beyond any picture the game makes; a larger file is not read into memory at all.
    constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // The limit is 64 x 1048576 = 67108864 bytes. When the size cannot be read, ec is set and its
    // message is the one logged.
    std::uintmax_t size = std::filesystem::file_size(filePath, ec);
    if (ec || size > kMaxFileBytes) {
        engine::Log::Error("Could not read the picture " + filePath + ": " +
                           (ec ? ec.message() : std::string("the file is too large")));
        return texture;
    }
    std::string readError;
    std::optional<std::string> file = engine::ReadFileBytes(filePath, &readError);
    if (!file) {
        engine::Log::Error("Could not read the picture " + filePath + ": " + readError);
        return texture;
    }
    // Plain char may be signed; as uint8_t the byte 0xFF compares equal to 0xFF below.
    std::vector<uint8_t> bytes(file->begin(), file->end());
    std::string error;
    // JPEG data begins with FF D8. The size check comes first so that an empty or one-byte file is
    // not indexed past its end.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        error = "JPEG pictures are not supported, only PNG";
    else if (auto decoded = engine::DecodePng(bytes, &error))
        *texture = std::move(*decoded);
    if (!error.empty())
        engine::Log::Error("Could not read the picture " + filePath + ": " + error);
    return texture;
}

}  // namespace Velmora::Plus
