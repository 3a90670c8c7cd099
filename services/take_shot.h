// Captures the game-over picture for sharing; one per run, kept across scene loads.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/instance.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/texture.h"

namespace Velmora::Plus {

class TakeShot final : public engine::Component {
  public:
    // The file name for a stored screenshot; the capture keeps its picture in memory.
    std::string screenshotFilename = "screenshot.png";
    // Off-screen target of the screen's size with a 24-bit depth buffer, made at start.
    std::shared_ptr<engine::RenderTexture> screenshotRT;
    // The last captured picture (RGB24, no mipmaps); a new capture replaces it.
    std::shared_ptr<engine::Texture> capturedScreenshot;

    // Becomes the instance and survives scene loads, or removes its own object when another
    // instance already lives (engine::KeepOnlyOne). The instance captures at every
    // GameEvents::ShotWanted.
    void Awake() override;
    // Makes screenshotRT from the current screen size.
    void Start() override;

    // Starts a capture of what the main camera shows; it completes a few frames later.
    void ShotToShare();
    // The last captured picture, or null before the first capture.
    std::shared_ptr<engine::Texture> GetScreenshotTexture() const { return capturedScreenshot; }
    // A new texture for the PNG file at filePath, of the picture's size; 2 x 2 and blank when the
    // file is missing, and also (with an error line) when it cannot be read.
    std::shared_ptr<engine::Texture> ImageToTexture2D(const std::string& filePath);

  private:
    engine::Routine CRCaptureScreenshot(float delay);
};

}  // namespace Velmora::Plus
