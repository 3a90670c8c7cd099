// Textures whose pixels the CPU can read while it draws them itself (the software renderer).
#pragma once

#include "platform/sdl/pixel_blend.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

// True when the renderer keeps a streaming texture's pixels where SDL_LockTexture shows them, so
// that they can be read as well as written (SDL's software renderer does). Checked by writing a
// texture of each format ReadableTexture makes and reading it back.
bool LockShowsPixels(SDL_Renderer* renderer);

// A streaming texture with the surface's pixels, in RGBA32 (ARGB8888 surfaces keep their layout),
// blending and linear scaling set; null when it could not be made.
SDL_Texture* ReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// A streaming RGBA32 texture with the w x h pixels of the renderer's current target, blending
// and the renderer's default scaling set (as on a new target); null when it could not be made or
// read.
SDL_Texture* ReadableCopyOfTarget(SDL_Renderer* renderer, int w, int h);

// A streaming RGBA32 texture of w x h pixels made straight from a readable RGBA32 source, as the
// software renderer would draw it into a new target with blending off: each of the `parts`
// source rectangles `from` is copied onto its rectangle `to`, stretched with linear filtering
// (SDL_SoftStretchLinear) where the sizes differ; pixels no part covers stay clear. Blending and
// the renderer's default scaling are set (as on ReadableCopyOfTarget's). Null when the source is
// not such a texture or the copy could not be made; nothing else is needed meanwhile (no target,
// no second copy of the pixels).
SDL_Texture* ReadableStretched(SDL_Renderer* renderer, SDL_Texture* source, int w, int h,
                               const SDL_Rect* from, const SDL_Rect* to, int parts);

// True for a texture made by the functions above.
bool IsReadable(SDL_Texture* texture);

// Locks a texture made by the functions above and shows its pixels; false (nothing locked)
// for any other texture. Unlock with SDL_UnlockTexture.
bool LockPixels(SDL_Texture* texture, SourcePixels& pixels);

}  // namespace engine::sdl
