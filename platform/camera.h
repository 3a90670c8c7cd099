// The main camera: renders the scene to the screen, or once into an off-screen target.
#pragma once

#include <memory>

#include "platform/texture.h"

namespace engine {

class Engine;

// What the screenshot code needs of a camera and of pixel read-back.
class Camera {
  public:
    explicit Camera(Engine& engine) : engine_(engine) {}

    // Where Render draws: a target, or null for the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Draws the scene once into targetTexture (nothing when there is none).
    void Render();

    // The target that ReadPixels reads from (null: none).
    static std::shared_ptr<RenderTexture> active;
    // Copies width x height pixels from (x, y) of the active target into texture at (dx, dy),
    // converting to the texture's format. Returns false when nothing is active or out of range.
    static bool ReadPixels(Texture& texture, int x, int y, int width, int height, int dx, int dy);

  private:
    Engine& engine_;
};

}  // namespace engine
