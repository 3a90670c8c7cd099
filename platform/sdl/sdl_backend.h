// The desktop backend: an SDL2 window and renderer that draw the engine's scene, with sound.
#pragma once

#include "platform/sdl/painter.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/window_place.h"

#include "platform/backend.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/sdl_audio.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

namespace engine::sdl {

class DisplayList;
class FlatTextures;
class Fonts;
class Painter;
class Pictures;
class TextCache;

struct BackendOptions {
    int width = 540, height = 960;  // window size in screen points (shrunk to fit the display)
    std::string title = "Tessaly";
    std::filesystem::path assetDir;               // holds art/ and sounds/
    std::vector<std::filesystem::path> fontDirs;  // empty: the system's font folders
    bool vsync = true;
    bool hidden = false;   // a window that is never shown (tests)
    std::string renderer;  // an SDL render driver to use ("software"); empty: chosen to suit
    // Where the window was last time (fitted to the displays there are now, see
    // FitToDisplays); none: the size above, centred.
    std::optional<WindowPlace> place;
};

// Draws every widget in drawing order into the window, presents it, and plays the engine's
// sounds. The screen is the window's drawable area in pixels, so the canvas scaler fits the
// interface to high-DPI screens and to every window size.
class SdlBackend final : public Backend {
  public:
    // Starts SDL's video, opens the window and a renderer (vsync, falling back to software).
    // Returns null with the reason in error when there is no display.
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int ScreenWidth() const override { return pixelW_; }
    int ScreenHeight() const override { return pixelH_; }
    // Draws the scene and presents it (unless presenting is switched off). Where the window
    // keeps its pixels (the software renderer) only what changed is redrawn, and a frame that
    // changes nothing is not presented again.
    void Render(Engine& engine) override;
    // Paints the scene into an off-screen target of the target's size and reads it back (rows
    // bottom up, RGBA). The target shows the whole screen, stretched when its size differs.
    void RenderTo(Engine& engine, RenderTexture& target) override;
    AudioOutput& Audio() override { return audio_; }
    SdlAudio& audio() { return audio_; }
    // 10 pixels at ordinary density, more on dense screens, so a drag starts at the same
    // distance under the finger everywhere.
    float DragThreshold() const override { return dragThreshold_; }
    // Latin, Greek and Cyrillic always (their font falls back on the CJK one at worst); Chinese,
    // Japanese and Korean while the CJK font is there.
    bool CanShowText(std::string_view utf8) const override;

    // Reads the window's size and density again (after a resize or a move to another display);
    // the next frame is drawn in full.
    void UpdateSizes();
    // The window's pixels must be shown again (it was uncovered) or redrawn (lost).
    void Expose() { exposed_ = true; }
    void Invalidate();
    // Queues mouse and touch input of the event for the engine; true when it was pointer input.
    bool HandlePointer(const SDL_Event& event, Engine& engine);
    // Releases a held pointer (focus lost mid-drag); true when one was held.
    bool CancelPointer(Engine& engine);
    bool pointerHeld() const { return pointer_.held(); }
    // Every text the last drawn frame (Render or RenderTo) showed, with the size it showed at.
    const std::vector<DrawnText>& drawnTexts() const;
    // The translation of mouse and touch input, sized to the window.
    PointerInput& pointer() { return pointer_; }

    // While off, Render draws nothing (frames that only catch the clock up).
    void SetPresenting(bool on) { presenting_ = on; }
    // Frames rendered (each Render while presenting), and of those the ones that reached the
    // screen (an unchanged frame on a window that keeps its pixels is not sent again).
    int framesRendered() const { return rendered_; }
    int framesPresented() const { return presented_; }
    // True when the window keeps its pixels between frames and frames redraw only changes.
    bool incremental() const { return incremental_; }
    // True when incremental frames draw upright copies and fills with the game's own loops
    // into the window's pixels (the software renderer, whose textures' pixels can be read).
    bool ownDrawing() const { return ownDrawing_; }
    // Pixels redrawn by the last frame.
    long lastRedrawnArea() const;
    // Items the last incremental frame drew from the kept composed picture (0: none).
    size_t lastComposed() const;
    // What the window shows now, as RGBA rows bottom up (the layout of RenderTexture).
    bool ReadScreen(std::vector<unsigned char>& rgba);
    // True when the last painted frame showed a particle effect still playing.
    bool particlesPlaying() const;
    // Textures made so far for pictures, texts and raw images.
    int texturesCreated() const;
    // Bytes of decoded pictures held now (software drawing keeps only copies at the sizes shown).
    long pictureBytes() const;
    // What the drawing caches hold now, in bytes of pixels, and how many sized copies.
    struct CacheBytes {
        long pictures = 0, sized = 0, texts = 0;
        size_t sizedCopies = 0;
        int decoded = 0;  // picture files decoded so far
    };
    CacheBytes cacheBytes() const;
    SDL_Window* window() const { return window_; }
    unsigned windowId() const;
    std::string rendererName() const;

  private:
    SdlBackend(const BackendOptions& options);
    // Once the caches have let go of a megabyte, the allocator's free pages go back to the
    // system, so that resident memory follows what the caches hold.
    void ReturnFreedMemory();

    BackendOptions options_;
    SdlAudio audio_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<FlatTextures> flats_;
    std::unique_ptr<DisplayList> list_;
    std::unique_ptr<Painter> painter_;
    SDL_Texture* offscreen_ = nullptr;
    int offscreenW_ = 0, offscreenH_ = 0;
    std::vector<SDL_Rect> presentRects_;
    PointerInput pointer_;
    int pixelW_ = 0, pixelH_ = 0;
    float dragThreshold_ = 10;
    bool presenting_ = true;
    bool incremental_ = false;
    bool ownDrawing_ = false;  // incremental frames draw most items on the CPU themselves
    bool exposed_ = false;
    int rendered_ = 0;
    int presented_ = 0;
    long trimmedAt_ = 0;  // bytes the caches had let go at the last ReturnFreedMemory
    bool videoStarted_ = false;
};

}  // namespace engine::sdl
