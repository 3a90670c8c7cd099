/*
 * Builds streaming textures of four-byte pixels and opens them for reading on the CPU. The pixels
 * come from a surface, from the current render target, or from another such texture whose parts
 * are copied or stretched; the makers share MakeStreaming, and on failure they destroy the
 * unfinished texture and return null. LockPixels is the way back to the bytes, and LockShowsPixels
 * uses it to probe a renderer with a write and a read. A successful LockPixels leaves the texture
 * locked, so the reader must unlock it.
 */
#include "platform/sdl/readable_textures.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace engine::sdl {

namespace {

// Both formats take four bytes a pixel, which ReadableTexture counts on when it passes a row as w
// * 4 bytes.
bool Readable(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888;
}

// linear: scaled copies filter linearly; otherwise the renderer's default, as for the targets
// that ReadableCopyOfTarget copies.
SDL_Texture* MakeStreaming(SDL_Renderer* renderer, Uint32 format, int w, int h, bool linear) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (linear)
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Writes rows into a streaming texture through its lock.
bool Fill(SDL_Texture* texture, const void* rows, int rowBytes, int pitch, int h) {
    void* pixels = nullptr;
    int lockedPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &lockedPitch) != 0)
        return false;
    // Rows go one at a time because the two pitches may differ: with 3 pixels a row, a source
    // pitch of 16 and a locked pitch of 12, row 1 is 12 bytes from offset 16 to offset 12.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * lockedPitch,
                    static_cast<const Uint8*>(rows) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<size_t>(rowBytes));
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace

bool LockShowsPixels(SDL_Renderer* renderer) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 2, 1);
        if (!texture)
            return false;
        // Two pixels with eight different byte values, so a swapped or lost byte shows in the
        // comparison; with a single row the pitch plays no part.
        const Uint8 written[8] = {1, 2, 3, 4, 250, 251, 252, 253};
        bool same = SDL_UpdateTexture(texture, nullptr, written, 8) == 0;
        SourcePixels read;
        if (same && LockPixels(texture, read)) {
            same = std::memcmp(read.pixels, written, 8) == 0;
            SDL_UnlockTexture(texture);
        } else {
            same = false;
        }
        SDL_DestroyTexture(texture);
        if (!same)
            return false;
    }
    return true;
}

SDL_Texture* ReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Surface* converted = nullptr;
    // Fill copies bytes without converting them, so other layouts become RGBA32 first. The
    // converted surface belongs to this function and is freed at the end; the caller's own is not.
    if (!Readable(surface->format->format)) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted)
            return nullptr;
        surface = converted;
    }
    SDL_Texture* texture =
        MakeStreaming(renderer, surface->format->format, surface->w, surface->h, true);
    if (texture) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        bool ok = Fill(texture, surface->pixels, surface->w * 4, surface->pitch, surface->h);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        if (!ok) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (converted)
        SDL_FreeSurface(converted);
    return texture;
}

SDL_Texture* ReadableCopyOfTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture = MakeStreaming(renderer, SDL_PIXELFORMAT_RGBA32, w, h, false);
    if (!texture)
        return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        SDL_Rect all{0, 0, w, h};
        // The renderer writes straight into the locked memory, so no buffer is needed in between.
        ok = SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
        SDL_UnlockTexture(texture);
    }
    if (!ok) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SDL_Texture* ReadableStretched(SDL_Renderer* renderer, SDL_Texture* source, int w, int h,
                               const SDL_Rect* from, const SDL_Rect* to, int parts) {
    Uint32 format = 0;
    int access = 0, sw = 0, sh = 0;
    // ARGB8888 is turned away here although IsReadable accepts it: both sides are wrapped as
    // RGBA32 below.
    if (!source || SDL_QueryTexture(source, &format, &access, &sw, &sh) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_RGBA32)
        return nullptr;
    SDL_Texture* texture = MakeStreaming(renderer, SDL_PIXELFORMAT_RGBA32, w, h, false);
    if (!texture)
        return nullptr;
    void* in = nullptr;
    void* out = nullptr;
    int inPitch = 0, outPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(source, nullptr, &in, &inPitch) == 0) {
        if (SDL_LockTexture(texture, nullptr, &out, &outPitch) == 0) {
            // The surfaces only borrow the locked memory: freeing them leaves the pixels alone,
            // and they must not outlive the locks.
            SDL_Surface* src =
                SDL_CreateRGBSurfaceWithFormatFrom(in, sw, sh, 32, inPitch, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* dst =
                SDL_CreateRGBSurfaceWithFormatFrom(out, w, h, 32, outPitch, SDL_PIXELFORMAT_RGBA32);
            ok = src && dst;
            // In a 10 x 10 texture, parts of 10 x 4 and 10 x 5 cover 90 of 100 pixels, so
            // everything is cleared before the copies; full cover skips the clearing.
            long covered = 0;
            for (int i = 0; i < parts; ++i)
                covered += static_cast<long>(to[i].w) * to[i].h;
            if (ok && covered < static_cast<long>(w) * h) {
                // Parts that leave pixels out (they never overlap): those stay clear.
                std::memset(out, 0, static_cast<size_t>(outPitch) * h);
            }
            if (ok) {
                // A surface with alpha blends by default; with blending off, colour and alpha are
                // copied as they are.
                SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
                for (int i = 0; ok && i < parts; ++i) {
                    // Copies, because SDL_BlitSurface writes the clipped rectangle back into its
                    // destination argument.
                    SDL_Rect a = from[i], b = to[i];
                    ok = (a.w == b.w && a.h == b.h ? SDL_BlitSurface(src, &a, dst, &b)
                                                   : SDL_SoftStretchLinear(src, &a, dst, &b)) == 0;
                }
            }
            SDL_FreeSurface(src);
            SDL_FreeSurface(dst);
            SDL_UnlockTexture(texture);
        }
        SDL_UnlockTexture(source);
    }
    if (!ok) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

bool IsReadable(SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0;
    return texture && SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING && Readable(format);
}

// When this returns false, out is left as it was.
bool LockPixels(SDL_Texture* texture, SourcePixels& out) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || !Readable(format))
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    out.pixels = static_cast<const uint8_t*>(pixels);
    out.pitch = pitch;
    out.width = w;
    out.height = h;
    // On a little-endian machine ARGB8888 lies in memory as blue, green, red, alpha.
    out.bgra = format == SDL_PIXELFORMAT_ARGB8888;
    return true;
}

}  // namespace engine::sdl
