/*
 * Keeps pictures by name, each with its size, slice borders and opaque middle, and turns their PNG
 * files into SDL textures. The constructor reads the border table first and then makes the disc,
 * because Get copies a picture's borders once, when it first meets the name. Get also loads the
 * pixels at that point; Texture hands them out and decodes the file again if they were let go.
 * Both stamp the picture with the current frame number, which EndFrame compares to choose what to
 * release when the loaded bytes pass the budget.
 */
#include "platform/sdl/pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/readable_textures.h"

namespace engine::sdl {

namespace {
// How far in from the edges the picture becomes wholly opaque: one past the farthest-in pixel
// that lets anything through, or -1 when that leaves no middle.
int OpaqueInset(SDL_Surface* surface) {
    // Without an alpha mask no pixel can let anything through, so the opaque middle is the whole
    // picture.
    if (!surface->format->Amask)
        return 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    int w = surface->w, h = surface->h, inset = 0;
    int bpp = surface->format->BytesPerPixel;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<const Uint8*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * bpp, std::min(4, bpp));
            // A pixel counts by its distance to the nearest edge. In a 10 by 10 picture, a
            // see-through pixel at (2, 5) is 2 in from the left, so the inset becomes at least 3.
            if ((pixel & surface->format->Amask) != surface->format->Amask)
                inset = std::max(inset, 1 + std::min({x, y, w - 1 - x, h - 1 - y}));
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    // The insets of two opposite edges must leave at least one pixel between them: with a shorter
    // side of 10, an inset of 4 stays 4, while 5 gives -1.
    return 2 * inset < std::min(w, h) ? inset : -1;
}
}  // namespace

Pictures::Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, bool readable)
    : renderer_(renderer), dir_(std::move(artDir)), readable_(readable) {
    LoadSlices();
    MakeDisc();
}

// SDL destroys a renderer's textures along with it, so this has to run while the renderer still
// exists.
Pictures::~Pictures() {
    for (auto& [name, picture] : pictures_)
        if (picture.texture_)
            SDL_DestroyTexture(picture.texture_);
    if (disc_)
        SDL_DestroyTexture(disc_);
}

// Each line: name left bottom right top [units]; '#' starts a comment. A malformed line is
// reported and skipped, the rest of the table still counts.
void Pictures::LoadSlices() {
    std::ifstream in(dir_ / "slices.txt");
    if (!in)
        return;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream fields(line);
        std::string name;
        // Blank lines and lines holding just a comment end here without a report, though they
        // still count towards the line number.
        if (!(fields >> name))
            continue;
        Slice s;
        if (!(fields >> s.left >> s.bottom >> s.right >> s.top) || s.left < 0 || s.bottom < 0 ||
            s.right < 0 || s.top < 0) {
            Log::Error("art/slices.txt line " + std::to_string(number) +
                       ": expected a name and four borders, skipped");
            continue;
        }
        // Units that are missing, unreadable or not positive fall back to 1, and the line's
        // borders still count.
        if (!(fields >> s.units) || s.units <= 0)
            s.units = 1;
        // When a name appears twice, the later line wins.
        slices_[name] = s;
    }
}

void Pictures::MakeDisc() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kDiscSize, kDiscSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    const float r = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y) {
        auto* row = reinterpret_cast<Uint8*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < kDiscSize; ++x) {
            // Distances run from the pixel's centre, hence the half: the disc's centre lies on the
            // corner shared by the four middle pixels, which keeps its quarters symmetric.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // One pixel of soft edge keeps the corners smooth at any scale.
            float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            // Clear pixels are white too, so linear filtering at the rim does not mix in a dark
            // colour.
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = static_cast<Uint8>(std::lround(coverage * 255));
        }
    }
    disc_ = readable_ ? ReadableTexture(renderer_, surface)
                      : SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (disc_) {
        ++created_;
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(disc_, SDL_ScaleModeLinear);
    }
}

bool Pictures::Load(const Picture& picture, std::string* why) {
    std::filesystem::path file = dir_ / (picture.name + ".png");
    SDL_Surface* surface = LoadPngSurface(file, why);
    if (!surface)
        return false;
    // The cast is sound because the pictures Get returns are stored as non-const objects in
    // pictures_.
    auto& p = const_cast<Picture&>(picture);
    // The file does not change while the game runs: its size and opacity are read once.
    if (!picture.measured_) {
        p.width = surface->w;
        p.height = surface->h;
        p.opaqueInset = OpaqueInset(surface);
        p.measured_ = true;
    }
    picture.texture_ = readable_ ? ReadableTexture(renderer_, surface)
                                 : SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!picture.texture_) {
        Log::Error("Picture " + file.string() + " could not be made a texture: " + SDL_GetError());
        return false;
    }
    ++created_;
    ++decoded_;
    // EndFrame subtracts by this same formula, so the total stays in step with the textures held.
    // A picture of 192 by 192 counts 147456 bytes.
    loadedBytes_ += static_cast<long>(picture.width) * picture.height * 4;
    SDL_SetTextureBlendMode(picture.texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture_, SDL_ScaleModeLinear);
    return true;
}

// The returned reference stays valid as more names are added: an unordered_map does not move its
// elements when it grows, and nothing here erases one.
const Picture& Pictures::Get(std::string_view name) {
    if (auto it = pictures_.find(name); it != pictures_.end())
        return it->second;
    // The entry goes in before loading, so a name that fails is found by the lookup above next
    // time and its file is not tried again.
    Picture& picture = pictures_.emplace(std::string(name), Picture{}).first->second;
    picture.name = std::string(name);
    picture.lastUsed_ = frame_;
    std::string why;
    picture.exists = Load(picture, &why);
    if (!picture.exists) {
        std::filesystem::path file = dir_ / (picture.name + ".png");
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            Log::Error("Picture " + file.string() + " could not be read: " + why +
                       " (drawn as a plain rounded shape)");
        else
            Log::Error("Picture not found: " + file.string() + " (drawn as a plain rounded shape)");
    }
    // A theme's copy ("dark/panel") keeps the borders of the picture it stands for.
    std::string_view base = name.substr(name.rfind('/') + 1);
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so base is the whole name.
    if (auto s = slices_.find(base); s != slices_.end())
        picture.slice = s->second;
    return picture;
}

SDL_Texture* Pictures::Texture(const Picture& picture) {
    if (!picture.exists)
        return nullptr;
    // The stamp protects the texture from the next EndFrame; a caller keeping the pointer longer
    // must ask again.
    picture.lastUsed_ = frame_;
    if (!picture.texture_ && !Load(picture))
        return nullptr;
    return picture.texture_;
}

void Pictures::EndFrame() {
    ++frame_;
    if (budget_ < 0 || loadedBytes_ <= budget_)
        return;
    unused_.clear();
    // The frame number has already moved on. After frame 5 it is 6, so a picture used in frame 5
    // stays and one last used in frame 4 may go. If the pictures just used exceed the budget by
    // themselves, the total stays above it.
    for (auto& [name, picture] : pictures_)
        if (picture.texture_ && picture.lastUsed_ < frame_ - 1)
            unused_.push_back(&picture);
    std::sort(unused_.begin(), unused_.end(),
              [](const Picture* a, const Picture* b) { return a->lastUsed_ < b->lastUsed_; });
    for (Picture* picture : unused_) {
        if (loadedBytes_ <= budget_)
            break;
        SDL_DestroyTexture(picture->texture_);
        // Null makes Texture load the file again; the size, inset and borders remain valid
        // meanwhile.
        picture->texture_ = nullptr;
        long bytes = static_cast<long>(picture->width) * picture->height * 4;
        loadedBytes_ -= bytes;
        released_ += bytes;
    }
}

}  // namespace engine::sdl
