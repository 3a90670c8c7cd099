// The backend of tests and the simulator: no window, a screen of a chosen size, sound recorded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/math.h"

namespace engine {

// One sound the game asked for.
struct PlayedSound {
    std::string clip;
    std::string source;  // name of the object carrying the audio source
    bool oneShot;
    double time;  // unscaled seconds since the engine started
};

// Records every sound instead of playing it, so tests can assert what was heard and when.
class RecordingAudio final : public AudioOutput {
  public:
    void Play(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;

    const std::vector<PlayedSound>& played() const { return played_; }
    // Number of plays of the named clip.
    int Count(const std::string& clip) const;
    void Clear() { played_.clear(); }
    // Called for every play as it happens (the simulator prints them).
    std::function<void(const PlayedSound&)> onPlay;
    // Whether played() keeps every play (tests read it); a run of thousands of games turns it
    // off and only hears onPlay, or the record would grow with every sound.
    bool keepHistory = true;

  private:
    std::vector<PlayedSound> played_;
};

// Draws nothing on screen; RenderTo gives the target the interface's rectangles in their colours
// (pictures and text as flat colour), enough to check what lies where. They are recorded at the
// render and painted when the target's pixels (or a texture read from it) are first read.
class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend(int width = 1080, int height = 1920) : width_(width), height_(height) {}

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void Render(Engine& engine) override;
    void RenderTo(Engine& engine, RenderTexture& target) override;
    AudioOutput& Audio() override { return audio_; }
    RecordingAudio& recordedAudio() { return audio_; }
    int framesRendered() const { return frames_; }
    // Tests: which texts this screen can draw (unset: every one), as a desktop without a font
    // for some script.
    std::function<bool(std::string_view)> canShowText;
    bool CanShowText(std::string_view utf8) const override {
        return !canShowText || canShowText(utf8);
    }

  private:
    int width_, height_;
    int frames_ = 0;
    RecordingAudio audio_;
};

// One rectangle of the interface as PaintFlat draws it: its corners on screen (lower left, upper
// left, upper right, lower right), its colour and the alpha it is drawn with.
struct FlatRect {
    std::array<Vec2, 4> corners;
    bool axisAligned = true;  // not turned: the corners span a rectangle of the screen's axes
    Color color;
};

// Every visible Image, RawImage and Text rectangle of the engine's interface, in drawing order.
std::vector<FlatRect> RecordFlat(const Engine& engine);
// Paints rects into an RGBA buffer of width x height, rows bottom up, over opaque black: every
// pixel whose centre lies inside a rectangle takes its colour blended by its alpha.
void PaintFlat(const std::vector<FlatRect>& rects, int width, int height,
               std::vector<uint8_t>& rgba);
// PaintFlat of what the engine's interface shows now.
void PaintFlat(const Engine& engine, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace engine
