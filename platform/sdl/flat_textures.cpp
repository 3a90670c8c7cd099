#include "platform/sdl/flat_textures.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "platform/log.h"
#include "platform/sdl/readable_textures.h"

namespace engine::sdl {

FlatTextures::~FlatTextures() {
    for (auto& [key, kept] : kept_)
        if (kept.flat.texture)
            SDL_DestroyTexture(kept.flat.texture);
}

size_t FlatTextures::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(std::get<0>(key));
    auto mix = [&h](uint64_t v) {
        h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    std::apply([&mix](const void*, auto... rest) { (mix(static_cast<uint64_t>(rest)), ...); }, key);
    return h;
}

FlatTextures::Key FlatTextures::KeyOf(const Request& q) {
    return {q.source,    q.content,   q.width,     q.height,    q.border[0], q.border[1],
            q.border[2], q.border[3], q.texels[0], q.texels[1], q.texels[2], q.texels[3]};
}

const FlatTextures::Flat* FlatTextures::Find(const Request& q) {
    auto it = kept_.find(KeyOf(q));
    if (it == kept_.end())
        return nullptr;
    it->second.lastUsed = frame_;
    return &it->second.flat;
}

FlatTextures::Flat FlatTextures::Make(const Request& q, SDL_Texture* source) {
    Kept kept;
    kept.flat = Draw(q, source);
    kept.bytes = static_cast<long>(q.width) * q.height * 4;
    kept.lastUsed = frame_;
    bytes_ += kept.bytes;
    auto [it, added] = kept_.try_emplace(KeyOf(q), kept);
    if (!added) {  // made again (a caller that did not look first): the new one replaces it
        if (it->second.flat.texture)
            SDL_DestroyTexture(it->second.flat.texture);
        bytes_ -= it->second.bytes;
        released_ += it->second.bytes;
        it->second = kept;
    }
    return it->second.flat;
}

FlatTextures::Flat FlatTextures::Draw(const Request& q, SDL_Texture* source) {
    Flat flat;
    flat.serial = ++serial_;
    // Borders stretch differently from the middle; only a whole stretch scales the inset.
    bool sliced = q.border[0] || q.border[1] || q.border[2] || q.border[3];
    if (q.opaqueInset == 0)
        flat.opaqueInset = 0;
    else if (q.opaqueInset > 0 && !sliced)
        flat.opaqueInset = q.opaqueInset * std::max(static_cast<float>(q.width) / q.sourceW,
                                                    static_cast<float>(q.height) / q.sourceH);
    int w = std::clamp(q.width, 1, 8192), h = std::clamp(q.height, 1, 8192);
    // The nine parts: the corners as they are, the edges stretched one way, the middle both.
    int l = q.border[0], b = q.border[1], r = q.border[2], t = q.border[3];
    const int xs[4] = {0, l, w - r, w};
    const int ys[4] = {0, t, h - b, h};  // rows from the top
    const int ss[4] = {0, q.texels[0], q.sourceW - q.texels[2], q.sourceW};
    const int ts[4] = {0, q.texels[3], q.sourceH - q.texels[1], q.sourceH};
    SDL_Rect from[9], to[9];
    int parts = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (dst.w <= 0 || dst.h <= 0)
                continue;
            // A border of no texels (the middle of a rounded shape) stretches the texel beside it.
            int s0 = std::min(ss[i], q.sourceW - 1), s1 = std::max(ss[i + 1], s0 + 1);
            int t0 = std::min(ts[j], q.sourceH - 1), t1 = std::max(ts[j + 1], t0 + 1);
            from[parts] = SDL_Rect{s0, t0, s1 - s0, t1 - t0};
            to[parts++] = dst;
        }
    }
    if (readable_ && source) {
        // Drawing on the CPU: the copy is made straight into the texture it is read from.
        flat.texture = ReadableStretched(renderer_, source, w, h, from, to, parts);
        if (flat.texture) {
            ++created_;
            return flat;
        }
    }
    flat.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!flat.texture || !source) {
        if (!flat.texture)
            Log::Error(std::string("A picture could not be sized: ") + SDL_GetError());
        return flat;
    }
    ++created_;
    SDL_SetTextureBlendMode(flat.texture, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, flat.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The parts do not overlap, so they are copied as they are, alpha and all.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    for (int k = 0; k < parts; ++k)
        SDL_RenderCopy(renderer_, source, &from[k], &to[k]);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    if (readable_) {
        // The drawn pixels move into a texture the CPU reads; the target goes.
        SDL_Texture* copy = ReadableCopyOfTarget(renderer_, w, h);
        if (copy) {
            SDL_DestroyTexture(flat.texture);
            flat.texture = copy;
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return flat;
}

void FlatTextures::EndFrame() {
    ++frame_;
    if (bytes_ <= budget_)
        return;
    // Sizes that change every frame (a piece popping up) must not pile up: the copies no frame
    // drew for longest go first.
    unused_.clear();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->second.lastUsed < frame_ - 1)
            unused_.push_back(it);
    std::sort(unused_.begin(), unused_.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : unused_) {
        if (bytes_ <= budget_)
            break;
        if (it->second.flat.texture)
            SDL_DestroyTexture(it->second.flat.texture);
        bytes_ -= it->second.bytes;
        released_ += it->second.bytes;
        kept_.erase(it);
    }
}

}  // namespace engine::sdl
