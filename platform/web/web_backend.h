// The browser backend: the scene drawn on an HTML canvas, sound through Web Audio.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/math.h"
#include "platform/web/draw_calls.h"

namespace engine {
class GameObject;
class Texture;
class Theme;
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
// the canvas in device pixels (origin lower left, y up, as the engine counts). A frame is
// painted only where it differs from what the canvas shows (Damage: where calls came, went or
// changed, a picture among them arrived), and not at all when nothing did; a new canvas size,
// or a canvas the browser gave back blank, paints it whole.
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
    // Frames the engine rendered to the screen; framesPainted() counts those that changed the
    // canvas (the rest showed what it showed already).
    int framesRendered() const { return frames_; }
    int framesPainted() const { return painted_; }
    // While off, Render draws nothing (frames that catch up with the clock are not shown).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    // The next frame painted whole is painted in `parts` tasks of the page after its own (a band
    // of the canvas's rows each), on a canvas off screen that the screen shows in one copy, in a
    // task after them, once all of it is drawn (never a part of it); then done() runs. A frame
    // rendered before that is painted as usual, and the staged one is dropped without done().
    void StagePaint(int parts, std::function<void()> done);
    bool StagedPaintPending() const { return staged_.has_value(); }
    // Paints the staged frame's next part (in its own task; the last shows the frame).
    void PaintStagedPart();
    WebAudio& webAudio() { return audio_; }

  private:
    const Theme* theme_ = nullptr;  // the engine's, while a frame is recorded
    void Record(const Engine& engine, const Affine& base, int targetHeight,
                std::vector<DrawCall>& out);
    void RecordObject(const GameObject& obj, const Affine& base, int targetHeight,
                      std::vector<DrawCall>& out);
    static void Replay(const std::vector<DrawCall>& calls, const std::vector<Box>* regions);
    int SpriteId(const std::string& name);
    // Reads again, after pictures arrived, whether each sprite's picture is there (2), on its
    // way (1) or missing (0): a call of a picture that arrived paints again.
    void RefreshSpriteStates();
    int TextureKey(const std::shared_ptr<Texture>& texture);

    int width_ = 1;
    int height_ = 1;
    int frames_ = 0;
    int painted_ = 0;
    bool drawing_ = true;
    // What the canvas shows: the calls of the last painted frame, at that size and picture set.
    std::vector<DrawCall> shown_;
    std::vector<DrawCall> calls_;
    struct Staged {
        std::vector<DrawCall> calls;
        int part = 0;
        int parts = 1;
        int canvas = 0;
    };
    int stageParts_ = 0;
    std::function<void()> stageDone_;
    std::optional<Staged> staged_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    int shownCanvas_ = -1;
    std::vector<int> spriteStates_;
    int picturesVersion_ = -1;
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
