#include "services/take_shot.h"

#include "platform/camera.h"
#include "platform/engine.h"

namespace Velmora::Plus {

engine::Ref<TakeShot> TakeShot::instance_;

void TakeShot::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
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
    if (!screenshotRT)
        co_return;
    engine::Camera& camera = engine().mainCamera();
    camera.targetTexture = screenshotRT;
    camera.Render();
    co_await engine::NextFrame{};
    camera.targetTexture = nullptr;
    co_await engine::NextFrame{};

    engine::Camera::active = screenshotRT;
    int width = screenshotRT->width();
    int height = screenshotRT->height();
    capturedScreenshot =
        std::make_shared<engine::Texture>(width, height, engine::TextureFormat::RGB24, false);
    engine::Camera::ReadPixels(*capturedScreenshot, 0, 0, width, height, 0, 0);
    capturedScreenshot->Apply();
    engine::Camera::active = nullptr;
}

std::shared_ptr<engine::Texture> TakeShot::ImageToTexture2D(const std::string& /*filePath*/) {
    // Decoding image files arrives with sharing; until then every file gives the blank texture,
    // as a missing one does.
    return std::make_shared<engine::Texture>(2, 2);
}

}  // namespace Velmora::Plus
