#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/display_list.h"
#include "platform/sdl/flat_textures.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/readable_textures.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/text_cache.h"
#include "platform/texture.h"

// Leaks of the system's own libraries (the D-Bus client, the GL drivers, fontconfig) that live
// until the process ends; reported only by sanitizer builds, and not ours to mend. The name is the
// sanitizer runtime's.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    // Each entry is a pattern that LeakSanitizer compares with the modules and functions in a
    // leak's stack; a match leaves the leak out of the report.
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:libGL.so\nleak:swrast_dri.so\n"
           "leak:libLLVM\nleak:libfontconfig.so\nleak:libX11.so\nleak:libasound.so\n"
           "leak:libpulse\nleak:libEGL_mesa.so\nleak:libgallium\n";
}

namespace engine::sdl {

namespace {
// The drag threshold at 96 dots per inch and one pixel per point.
constexpr float kBaseThreshold = 10;
// Pixels of pictures, texts and sized copies at least this large get memory of their own from
// the system, handed back as soon as they go.
constexpr int kOwnMappingBytes = 64 * 1024;
// Once the caches have let go of this much since the last time, the allocator hands its free
// pages back to the system.
constexpr long kTrimAfterBytes = 1L << 20;
// Rows of the target that RenderTo draws in at a time under software drawing.
constexpr int kBandRows = 120;
}  // namespace

// Only stores settings and the sound folder; SDL's video, the window and the renderer are started
// by Create.
SdlBackend::SdlBackend(const BackendOptions& options)
    : options_(options), audio_(options.assetDir / "sounds") {}

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& given, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, given.title.c_str());
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__)
    if ((!asked || !*asked) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a player would get no window at all. Tests
    // and tools ask for them by name.
    std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((!asked || !*asked) && (current == "offscreen" || current == "dummy")) {
        error = "only SDL's " + current + " video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The data folder is looked for only once there is a window to show it in.
    BackendOptions options = given;
    if (options.assetDir.empty())
        options.assetDir = AssetDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetDir / "art", ec))
        Log::Error("No pictures in " + (options.assetDir / "art").string() +
                   "; pictures show as plain shapes");
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    backend->videoStarted_ = true;

    // A window that fits the display: the portrait shape is kept, the size shrinks if needed.
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Rect usable;
    if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        usable.w > 0) {
        // Room for the title bar and the desktop's panels.
        constexpr int kMargin = 48;
        if (w > usable.w || h > usable.h - kMargin) {
            float k = std::min(usable.w * 0.95f / w, (usable.h - kMargin) * 0.95f / h);
            w = std::max(1, static_cast<int>(w * k));
            h = std::max(1, static_cast<int>(h * k));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.place && !options.hidden) {
        WindowPlace place = FitToDisplays(*options.place, UsableDisplays());
        x = place.x;
        y = place.y;
        w = place.width;
        h = place.height;
        if (place.maximised)
            flags |= SDL_WINDOW_MAXIMIZED;
    }
    backend->window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!backend->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(backend->window_, 180, 320);
    std::string driver = ChooseRenderDriver(options.renderer);
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (driver == "software") {
        // The window system's own framebuffer, not one emulated through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1,
                                                SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else {
        if (!driver.empty())
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
        backend->renderer_ =
            SDL_CreateRenderer(backend->window_, -1, rflags | SDL_RENDERER_ACCELERATED);
        if (!backend->renderer_)
            backend->renderer_ = SDL_CreateRenderer(
                backend->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!backend->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    backend->incremental_ = backend->rendererName() == "software";
    // Drawing on the CPU, the game's own copies beat the renderer's general ones (a faded copy
    // costs it three times a plain blend); they need to read the textures' pixels.
    backend->ownDrawing_ = backend->incremental_ && LockShowsPixels(backend->renderer_);
    SDL_SetRenderDrawBlendMode(backend->renderer_, SDL_BLENDMODE_BLEND);

#if defined(__GLIBC__)
    // A long game makes and drops sized copies and texts of every size. The allocator would
    // otherwise serve them from its heap, raise the size it maps apart each time a large block
    // goes, and keep the holes they leave: resident memory would creep up to well above what the
    // caches hold. A fixed threshold keeps large pixels apart (ReturnFreedMemory does the rest).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    std::filesystem::path art = options.assetDir / "art";
    if (SDL_Surface* icon = LoadPngSurface(art / "piece7.png")) {
        SDL_SetWindowIcon(backend->window_, icon);
        SDL_FreeSurface(icon);
    }
    backend->fonts_ = std::make_unique<Fonts>(options.fontDirs);
    const bool readable = backend->ownDrawing_;
    backend->pictures_ = std::make_unique<Pictures>(backend->renderer_, art, readable);
    backend->texts_ = std::make_unique<TextCache>(backend->renderer_, *backend->fonts_, readable);
    backend->flats_ = std::make_unique<FlatTextures>(backend->renderer_, readable);
    backend->list_ = std::make_unique<DisplayList>(backend->renderer_);
    backend->painter_ =
        std::make_unique<Painter>(backend->renderer_, *backend->pictures_, *backend->texts_,
                                  *backend->flats_, *backend->list_);
    backend->painter_->SetSoftware(backend->incremental_);
    // Under the accelerated renderer pictures are the GPU's and all stay; drawing on the CPU
    // keeps copies at the sizes shown, and needs the decoded pictures only to make them.
    if (backend->incremental_)
        backend->pictures_->SetBudget(Pictures::kBudgetBytes);
    backend->UpdateSizes();
    return backend;
}

SdlBackend::~SdlBackend() {
    painter_.reset();
    list_.reset();
    flats_.reset();
    texts_.reset();
    pictures_.reset();
    fonts_.reset();
    if (offscreen_)
        SDL_DestroyTexture(offscreen_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::CanShowText(std::string_view utf8) const {
    const Script script = ScriptOf(utf8);
    return script == Script::Latin || !fonts_ || fonts_->Has(script);
}

void SdlBackend::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // If the renderer cannot tell its output size, one pixel per point is assumed.
    if (SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0) {
        pixelW_ = ww;
        pixelH_ = wh;
    }
    pointer_.SetSizes(ww, wh, pixelW_, pixelH_);
    Invalidate();
    // Density: pixels per point (high-DPI screens), or the display's own dots per inch when it
    // reports a believable figure.
    float density = ww > 0 ? static_cast<float>(pixelW_) / ww : 1;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // The larger of the two densities wins. A display of 144 dots per inch at one pixel per point
    // gives 1.5 and a threshold of 15 pixels; a figure outside 50 to 1000 is ignored.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 50 &&
        ddpi <= 1000)
        density = std::max(density, ddpi / 96.0f);
    // The clamp keeps the threshold between 10 and 40 pixels whatever the display reports.
    dragThreshold_ = kBaseThreshold * std::clamp(density, 1.0f, 4.0f);
}

void SdlBackend::Invalidate() {
    if (list_)
        list_->Invalidate();
    // Makes the next Render present even when the display list finds no change, as after the
    // window was covered or resized.
    exposed_ = true;
}

void SdlBackend::Render(Engine& engine) {
    if (!presenting_)
        return;
    ++rendered_;
    SDL_SetRenderTarget(renderer_, nullptr);
    painter_->Collect(engine, pixelW_, pixelH_, pixelW_, pixelH_);
    ReturnFreedMemory();
    if (!incremental_) {
        list_->DrawAll(pixelW_, pixelH_);
        SDL_RenderPresent(renderer_);
        ++presented_;
        return;
    }
    // The software renderer draws into the window's surface: the game draws there too.
    SDL_Surface* surface = ownDrawing_ ? SDL_GetWindowSurface(window_) : nullptr;
    TargetPixels own;
    if (surface && surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface) &&
        surface->w == pixelW_ && surface->h == pixelH_) {
        own.pixels = static_cast<uint8_t*>(surface->pixels);
        own.pitch = surface->pitch;
        own.width = surface->w;
        own.height = surface->h;
        list_->SetOwnTarget(&own);
    }
    bool changed = list_->DrawChanges(pixelW_, pixelH_);
    list_->SetOwnTarget(nullptr);
    if (!changed && !exposed_)
        return;
    if (exposed_ || list_->lastFull()) {
        SDL_RenderPresent(renderer_);
    } else {
        // The software renderer draws into the window's own pixels: only the regions that
        // changed need to reach the screen.
        SDL_RenderFlush(renderer_);
        presentRects_.clear();
        for (const PixelRect& d : list_->lastRegions())
            presentRects_.push_back(SDL_Rect{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0});
        if (SDL_UpdateWindowSurfaceRects(window_, presentRects_.data(),
                                         static_cast<int>(presentRects_.size())) != 0)
            SDL_RenderPresent(renderer_);
    }
    exposed_ = false;
    ++presented_;
}

size_t SdlBackend::lastComposed() const {
    return incremental_ ? list_->lastComposed() : 0;
}

long SdlBackend::lastRedrawnArea() const {
    // Without incremental drawing each frame redraws the whole window, so its full area is the
    // answer.
    return incremental_ ? list_->lastRedrawnArea() : static_cast<long>(pixelW_) * pixelH_;
}

namespace {
// The renderer reads rows from the top; the engine's pictures keep the bottom row first.
void FlipRows(std::vector<unsigned char>& rgba, int width, int height) {
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> line(row);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = &rgba[static_cast<size_t>(y) * row];
        unsigned char* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
}
}  // namespace

void SdlBackend::RenderTo(Engine& engine, RenderTexture& target) {
    int tw = target.width(), th = target.height();
    if (tw <= 0 || th <= 0)
        return;
    painter_->Collect(engine, pixelW_, pixelH_, tw, th);
    // Drawing on the CPU, the picture is drawn band by band into a short target and read out
    // each time, so that its pixels exist once (in the caller's picture), not a second time in a
    // target of its size; only a picture with turned items is drawn whole.
    const int band = incremental_ && list_->BandsExact() ? std::min(th, kBandRows) : th;
    if (!offscreen_ || offscreenW_ != tw || offscreenH_ != band) {
        if (offscreen_)
            SDL_DestroyTexture(offscreen_);
        offscreen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       tw, band);
        offscreenW_ = tw;
        offscreenH_ = band;
        if (!offscreen_) {
            Log::Error(std::string("Off-screen picture could not be made: ") + SDL_GetError());
            return;
        }
    }
    auto& out = target.pixels();
    out.resize(static_cast<size_t>(tw) * th * 4);
    SDL_SetRenderTarget(renderer_, offscreen_);
    int ok = 0;
    if (band < th) {
        for (int top = 0; top < th && ok == 0; top += band) {
            list_->DrawBand(tw, th, top);
            SDL_Rect rows{0, 0, tw, std::min(band, th - top)};
            ok = SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_RGBA32,
                                      out.data() + static_cast<size_t>(top) * tw * 4, tw * 4);
        }
    } else {
        list_->DrawAll(tw, th);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), tw * 4);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // A capture comes once a game: the target is not kept in between.
    SDL_DestroyTexture(offscreen_);
    offscreen_ = nullptr;
    if (ok != 0) {
        Log::Error(std::string("Off-screen picture could not be read: ") + SDL_GetError());
        return;
    }
    FlipRows(out, tw, th);
}

bool SdlBackend::HandlePointer(const SDL_Event& event, Engine& engine) {
    // Attached on each call, so input goes to the engine passed in now, even if an earlier call
    // named another.
    pointer_.Attach(engine.input());
    return pointer_.Handle(event);
}

bool SdlBackend::CancelPointer(Engine& engine) {
    pointer_.Attach(engine.input());
    return pointer_.Cancel();
}

bool SdlBackend::ReadScreen(std::vector<unsigned char>& rgba) {
    SDL_SetRenderTarget(renderer_, nullptr);
    rgba.resize(static_cast<size_t>(pixelW_) * pixelH_ * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                             pixelW_ * 4) != 0)
        return false;
    FlipRows(rgba, pixelW_, pixelH_);
    return true;
}

bool SdlBackend::particlesPlaying() const {
    return painter_->particlesPlaying();
}

int SdlBackend::texturesCreated() const {
    return pictures_->texturesCreated() + texts_->texturesCreated() + painter_->texturesCreated() +
           flats_->texturesCreated();
}

long SdlBackend::pictureBytes() const {
    return pictures_->loadedBytes();
}

void SdlBackend::ReturnFreedMemory() {
    long released = pictures_->releasedBytes() + flats_->releasedBytes() + texts_->releasedBytes();
    if (released - trimmedAt_ < kTrimAfterBytes)
        return;
    trimmedAt_ = released;
#if defined(__GLIBC__)
    // Free pages inside the heap too, not only at its end (glibc since 2.8).
    malloc_trim(0);
#endif
}

SdlBackend::CacheBytes SdlBackend::cacheBytes() const {
    return {pictures_->loadedBytes(), flats_->bytes(), texts_->bytes(), flats_->size(),
            pictures_->decoded()};
}

unsigned SdlBackend::windowId() const {
    return SDL_GetWindowID(window_);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0)
        return "unknown";
    return info.name;
}

}  // namespace engine::sdl

namespace engine::sdl {

const std::vector<DrawnText>& SdlBackend::drawnTexts() const {
    return painter_->drawnTexts();
}

}  // namespace engine::sdl
