// The browser backend: the scene drawn on an HTML canvas, sound through Web Audio.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/math.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace engine::web {

// Plays the clips of data/sounds that the page fetched; one Web Audio gain per audio source.
// A clip without a file gives one error line per name and silence; a browser without Web Audio,
// or one that decodes no MP3, one info line and a silent game.
class WebAudio final : public AudioOutput {
  public:
    WebAudio();
    void Play(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;
    float ClipLength(const std::string& name) override;
    // Number of sounds playing now.
    int Playing() const;

  private:
    std::set<std::string> reportedMissing_;
    bool silent_ = false;
};

// Draws every widget in drawing order on the page's canvas: pictures of data/art tinted by their
// colour (an unknown name draws a rounded rectangle in the colour), texts with the browser's
// fonts, textures and particle bursts, each with its turn, pivot, scale and alpha. The screen is
// the canvas in device pixels (origin lower left, y up, as the engine counts).
class WebBackend final : public Backend {
  public:
    WebBackend();

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    // Reads the canvas's size again (after the page resized it); true when it changed.
    bool RefreshScreenSize();
    void Render(Engine& engine) override;
    void RenderTo(Engine& engine, RenderTexture& target) override;
    AudioOutput& Audio() override { return audio_; }
    // Ten CSS pixels of finger travel, whatever the screen's density.
    float DragThreshold() const override;
    int framesRendered() const { return frames_; }
    // While off, Render draws nothing (frames that catch up with the clock are not shown).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    WebAudio& webAudio() { return audio_; }

  private:
    void Draw(const Engine& engine, const Affine& base, int targetHeight);
    void DrawObject(const GameObject& obj, const Affine& base, int targetHeight);
    int SpriteId(const std::string& name);
    int TextureKey(const std::shared_ptr<Texture>& texture);

    int width_ = 1;
    int height_ = 1;
    int frames_ = 0;
    bool drawing_ = true;
    WebAudio audio_;
    std::unordered_map<std::string, int> spriteIds_;
    struct TextureSlot {
        std::weak_ptr<Texture> texture;
        int key;
    };
    std::unordered_map<const Texture*, TextureSlot> textureKeys_;
    int nextTextureKey_ = 1;
};

}  // namespace engine::web
