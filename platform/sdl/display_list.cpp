#include "platform/sdl/display_list.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/readable_textures.h"

namespace engine::sdl {

namespace {

// In pixels when comparing coordinates. The right-angle test in Draw scales it by the quad's area,
// which makes it roughly a limit on the cosine between the sides.
constexpr float kEps = 1e-3f;

// More separate regions than this are merged: each costs a pass over the list.
constexpr size_t kMaxRegions = 48;
// Past this share of the target, one full redraw is cheaper than patching.
constexpr double kFullShare = 0.6;

bool Near(float a, float b) {
    return std::abs(a - b) < kEps;
}

}  // namespace

// Compares exactly, without the tolerance of Near, so even a shift of a tiny fraction of a pixel
// counts as a change and gets redrawn.
bool DrawItem::SameLook(const DrawItem& o) const {
    if (texture != o.texture || content != o.content || r != o.r || g != o.g || b != o.b ||
        a != o.a || s0 != o.s0 || t0 != o.t0 || s1 != o.s1 || t1 != o.t1)
        return false;
    for (int k = 0; k < 4; ++k)
        if (x[k] != o.x[k] || y[k] != o.y[k])
            return false;
    return true;
}

namespace {

// How an item's quad lies on the target, and for a texture which texels it copies.
struct Placement {
    float e0x, e0y, e1x, e1y;  // the picture's width and its height (downwards) as vectors
    bool aligned;              // upright
    bool plain;  // upright, opaque all over and in full colour: a copy without blending
    int sx = 0, sy = 0, sw = 1, sh = 1;  // texels
    float w = 0, h = 0;                  // size on the target
    int flip = 0;                        // SDL_RendererFlip bits of an upright copy
    float x = 0, y = 0;                  // top left corner of an upright quad
};

Placement Place(const DrawItem& item) {
    Placement p;
    p.e0x = item.x[1] - item.x[0];
    p.e0y = item.y[1] - item.y[0];
    p.e1x = item.x[3] - item.x[0];
    p.e1y = item.y[3] - item.y[0];
    p.aligned = Near(p.e0y, 0) && Near(p.e1x, 0);
    // A turned copy keeps blending: the corners around it are transparent.
    p.plain = p.aligned && item.opaqueInset == 0 && item.a == 255 && item.r == 255 &&
              item.g == 255 && item.b == 255;
    p.x = std::min(item.x[0], item.x[1]);
    p.y = std::min(item.y[0], item.y[3]);
    if (!item.texture) {
        p.w = std::abs(p.e0x);
        p.h = std::abs(p.e1y);
        return p;
    }
    // Copies take whole texels; a border of zero width stretches the texel beside it.
    p.sx = static_cast<int>(std::floor(std::min(item.s0, item.s1)));
    p.sy = static_cast<int>(std::floor(std::min(item.t0, item.t1)));
    p.sw = std::max(1, static_cast<int>(std::lround(std::abs(item.s1 - item.s0))));
    p.sh = std::max(1, static_cast<int>(std::lround(std::abs(item.t1 - item.t0))));
    p.sx = std::clamp(p.sx, 0, item.textureW - p.sw);
    p.sy = std::clamp(p.sy, 0, item.textureH - p.sh);
    p.w = std::hypot(p.e0x, p.e0y);
    p.h = std::hypot(p.e1x, p.e1y);
    // Within a pixel of the texels' size is a copy pixel for pixel.
    if (std::abs(p.w - p.sw) < 1)
        p.w = static_cast<float>(p.sw);
    if (std::abs(p.h - p.sh) < 1)
        p.h = static_cast<float>(p.sh);
    // Texels given right to left or bottom to top mirror the copy.
    p.flip =
        (item.s0 > item.s1 ? SDL_FLIP_HORIZONTAL : 0) | (item.t0 > item.t1 ? SDL_FLIP_VERTICAL : 0);
    if (p.aligned) {
        if (p.e0x < 0)
            p.flip ^= SDL_FLIP_HORIZONTAL;
        if (p.e1y < 0)
            p.flip ^= SDL_FLIP_VERTICAL;
    }
    return p;
}

// Drawn by the CPU: upright fills, and upright copies pixel for pixel from readable textures.
bool OwnKind(const DrawItem& item, const Placement& p) {
    return p.aligned &&
           (!item.texture || (p.w == static_cast<float>(p.sw) && p.h == static_cast<float>(p.sh) &&
                              IsReadable(item.texture)));
}

}  // namespace

bool DisplayList::Owned(const DrawItem& item) const {
    return OwnKind(item, Place(item));
}

bool DisplayList::DrawOwn(const DrawItem& item, const TargetPixels& target) {
    Placement p = Place(item);
    if (!OwnKind(item, p))
        return false;
    // Whole pixels as the software renderer takes them: truncated towards zero.
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (!item.texture) {
        int w = std::max(1, static_cast<int>(p.w)), h = std::max(1, static_cast<int>(p.h));
        Flush();
        FillPixels(target, clip_, {x, y, x + w, y + h}, item.r, item.g, item.b, item.a,
                   item.a < 255);
        return true;
    }
    SourcePixels pixels;
    if (!LockPixels(item.texture, pixels))
        return false;
    Flush();
    CopyStyle style;
    style.blend = !p.plain;
    style.r = item.r;
    style.g = item.g;
    style.b = item.b;
    style.a = item.a;
    style.flipX = (p.flip & SDL_FLIP_HORIZONTAL) != 0;
    style.flipY = (p.flip & SDL_FLIP_VERTICAL) != 0;
    CopyPixels(target, clip_, x, y, pixels, p.sx, p.sy, p.sw, p.sh, style);
    SDL_UnlockTexture(item.texture);
    return true;
}

void DisplayList::Draw(const DrawItem& item) {
    if (ownOn_ && DrawOwn(item, own_))
        return;
    const Placement p = Place(item);
    const float e0x = p.e0x, e0y = p.e0y, e1x = p.e1x, e1y = p.e1y;
    if (!item.texture) {
        SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, item.a);
        if (p.aligned) {
            SDL_FRect rect{p.x, p.y, p.w, p.h};
            if (item.a == 255)
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &rect);
            if (item.a == 255)
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
    } else {
        SDL_SetTextureColorMod(item.texture, item.r, item.g, item.b);
        SDL_SetTextureAlphaMod(item.texture, item.a);
        SDL_SetTextureBlendMode(item.texture, p.plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect src{p.sx, p.sy, p.sw, p.sh};
        const float w = p.w, h = p.h;
        int flip = p.flip;
        if (p.aligned) {
            SDL_FRect dst{p.x, p.y, w, h};
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer_, item.texture, &src, &dst);
            else
                SDL_RenderCopyExF(renderer_, item.texture, &src, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Turned (the two sides stay at right angles): a copy about the centre.
        if (std::abs(e0x * e1x + e0y * e1y) < kEps * (w * h + 1)) {
            double angle = std::atan2(e0y, e0x) * 180.0 / M_PI;
            if (e0x * e1y - e0y * e1x < 0)
                flip ^= SDL_FLIP_VERTICAL;
            float cx = (item.x[0] + item.x[2]) / 2, cy = (item.y[0] + item.y[2]) / 2;
            SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
            SDL_RenderCopyExF(renderer_, item.texture, &src, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
    // Sheared by a parent's uneven scale: triangles.
    SDL_Color c{item.r, item.g, item.b, item.a};
    float iw = 1.0f / item.textureW, ih = 1.0f / item.textureH;
    const float u[4] = {item.s0 * iw, item.s1 * iw, item.s1 * iw, item.s0 * iw};
    const float v[4] = {item.t0 * ih, item.t0 * ih, item.t1 * ih, item.t1 * ih};
    SDL_Vertex quad[4];
    for (int k = 0; k < 4; ++k)
        quad[k] = SDL_Vertex{{item.x[k], item.y[k]}, c, {u[k], v[k]}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, item.texture, quad, 4, order, 6);
}

void DisplayList::SetOwnTarget(const TargetPixels* target) {
    ownOn_ = target != nullptr;
    own_ = target ? *target : TargetPixels{};
    clip_ = {0, 0, own_.width, own_.height};
}

void DisplayList::Flush() {
    SDL_RenderFlush(renderer_);
}

void DisplayList::SetClip(const PixelRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = {0, 0, own_.width, own_.height};
        return;
    }
    SDL_Rect clip{rect->x0, rect->y0, rect->x1 - rect->x0, rect->y1 - rect->y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = {rect->x0, rect->y0, rect->x1, rect->y1};
}

void DisplayList::Clear(int width, int height) {
    if (ownOn_) {
        Flush();
        // As the renderer's clear: the clip does not count.
        FillPixels(own_, {0, 0, own_.width, own_.height}, {0, 0, width, height}, 0, 0, 0, 255,
                   false);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Searches from the top of the stack down. Turned or sheared items are passed over as starting
// points, since their bounds say too little about what they cover.
size_t DisplayList::FirstVisible(const PixelRect& d) const {
    for (size_t i = items_.size(); i-- > 0;) {
        const DrawItem& item = items_[i];
        if (item.opaqueInset < 0 || !Near(item.y[1] - item.y[0], 0) ||
            !Near(item.x[3] - item.x[0], 0))
            continue;
        // The pixels it surely covers: a copy lands on whole pixels at most one off.
        float in = item.opaqueInset;
        float minX = std::min(item.x[0], item.x[1]) + in,
              maxX = std::max(item.x[0], item.x[1]) - in;
        float minY = std::min(item.y[0], item.y[3]) + in,
              maxY = std::max(item.y[0], item.y[3]) - in;
        // An item from x = 10 to 110 with an inset of 2 is sure to cover 13 to 107, so a region
        // must lie within that, and likewise in y.
        if (std::ceil(minX) + 1 <= d.x0 && std::floor(maxX) - 1 >= d.x1 &&
            std::ceil(minY) + 1 <= d.y0 && std::floor(maxY) - 1 >= d.y1)
            return i;
    }
    return items_.size();
}

DisplayList::~DisplayList() {
    if (baseTexture_)
        SDL_DestroyTexture(baseTexture_);
}

namespace {
bool Overlap(const DrawItem& a, const DrawItem& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

namespace {
// Frames an item must have looked the same to be composed into the kept picture: a piece at rest
// between moves, not one that merely paused.
constexpr int kSettled = 90;
// Frames between two compositions of the whole picture.
constexpr int64_t kComposeEvery = 120;
}  // namespace

void DisplayList::MatchBase() {
    inBase_.assign(items_.size(), 0);
    if (base_.empty() || (baseOwn_ ? ownBase_.empty() : !baseTexture_))
        return;
    std::vector<PixelRect> left;  // where items that left the picture lay in it
    std::vector<DrawItem> kept;
    size_t next = 0;
    std::vector<size_t> apart;  // items drawn apart so far: none may lie under a composed one
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        // Composed items that are no longer drawn, or that come out of order, leave.
        size_t at = next;
        while (at < base_.size() && (base_[at].id != item.id || base_[at].sub != item.sub))
            ++at;
        if (at == base_.size()) {
            apart.push_back(i);
            continue;
        }
        for (; next < at; ++next)
            left.push_back(
                {base_[next].left, base_[next].top, base_[next].right, base_[next].bottom});
        const DrawItem& composed = base_[next++];
        bool stays = item.SameLook(composed);
        for (size_t k = 0; stays && k < apart.size(); ++k)
            stays = !Overlap(items_[apart[k]], item);
        if (stays) {
            inBase_[i] = 1;
            kept.push_back(composed);
        } else {
            left.push_back({composed.left, composed.top, composed.right, composed.bottom});
            apart.push_back(i);
        }
    }
    for (; next < base_.size(); ++next)
        left.push_back({base_[next].left, base_[next].top, base_[next].right, base_[next].bottom});
    base_ = std::move(kept);
    for (const PixelRect& r : left)
        RepaintBase(r);
}

void DisplayList::RepaintBase(const PixelRect& r) {
    SDL_Rect clip{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, baseW_),
                  std::min(r.y1, baseH_)};
    clip.w -= clip.x;
    clip.h -= clip.y;
    if (clip.w <= 0 || clip.h <= 0)
        return;
    if (baseOwn_) {
        TargetPixels base = OwnBase();
        ClipRect kept = clip_;
        clip_ = {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
        FillPixels(base, clip_, clip_, 0, 0, 0, 255, false);
        for (const DrawItem& item : base_)
            if (item.left < r.x1 && r.x0 < item.right && item.top < r.y1 && r.y0 < item.bottom)
                DrawOwn(item, base);
        clip_ = kept;
        return;
    }
    // The kept picture is the renderer's to draw into.
    bool own = ownOn_;
    ownOn_ = false;
    SDL_SetRenderTarget(renderer_, baseTexture_);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : base_)
        if (item.left < r.x1 && r.x0 < item.right && item.top < r.y1 && r.y0 < item.bottom)
            Draw(item);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    ownOn_ = own;
}

TargetPixels DisplayList::OwnBase() {
    return {ownBase_.data(), baseW_ * 4, baseW_, baseH_};
}

void DisplayList::BuildBase(int width, int height) {
    base_.clear();
    builtAt_ = frame_;
    baseOwn_ = ownOn_;
    if (baseOwn_) {
        // The CPU draws the picture into memory of its own; the renderer's is let go.
        if (baseTexture_)
            SDL_DestroyTexture(baseTexture_);
        baseTexture_ = nullptr;
        baseW_ = width;
        baseH_ = height;
        ownBase_.assign(static_cast<size_t>(width) * height * 4, 0);
    } else if (!baseTexture_ || baseW_ != width || baseH_ != height) {
        ownBase_.clear();
        ownBase_.shrink_to_fit();
        if (baseTexture_)
            SDL_DestroyTexture(baseTexture_);
        // The window's own layout, so that copying from it is a plain copy of rows.
        baseTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_TARGET, width, height);
        baseW_ = width;
        baseH_ = height;
        if (!baseTexture_)
            return;
        SDL_SetTextureBlendMode(baseTexture_, SDL_BLENDMODE_NONE);
    }
    // An item joins when it has settled and nothing drawn apart lies under it.
    inBase_.assign(items_.size(), 0);
    std::vector<size_t> apart;
    for (size_t i = 0; i < items_.size(); ++i) {
        bool join = age_[i] >= kSettled && (!baseOwn_ || Owned(items_[i]));
        for (size_t j = 0; join && j < apart.size(); ++j)
            join = !Overlap(items_[apart[j]], items_[i]);
        if (join) {
            inBase_[i] = 1;
            base_.push_back(items_[i]);
        } else {
            apart.push_back(i);
        }
    }
    if (baseOwn_) {
        TargetPixels base = OwnBase();
        ClipRect kept = clip_;
        clip_ = {0, 0, width, height};
        for (const DrawItem& item : base_)
            DrawOwn(item, base);
        clip_ = kept;
        return;
    }
    bool own = ownOn_;
    ownOn_ = false;
    SDL_SetRenderTarget(renderer_, baseTexture_);
    Clear(width, height);
    for (const DrawItem& item : base_)
        Draw(item);
    SDL_SetRenderTarget(renderer_, nullptr);
    ownOn_ = own;
}

void DisplayList::DrawAll(int width, int height) {
    Clear(width, height);
    for (const DrawItem& item : items_)
        Draw(item);
}

bool DisplayList::BandsExact() const {
    for (const DrawItem& item : items_)
        if (!Place(item).aligned)
            return false;
    return true;
}

void DisplayList::DrawBand(int width, int height, int top) {
    Clear(width, height);
    for (const DrawItem& item : items_) {
        if (item.bottom <= top)
            continue;
        // The renderer takes whole pixels, truncated towards zero: moved up by whole rows, an
        // item above the band's first row would land a row lower than in the whole picture. Its
        // top edge is put on the row it lands on there first, which changes nothing else (an
        // upright copy or fill keeps its whole size).
        DrawItem moved = item;
        const float y = std::min(item.y[0], item.y[3]);
        const float shift = std::trunc(y) - y - static_cast<float>(top);
        for (float& corner : moved.y)
            corner += shift;
        moved.top -= top;
        moved.bottom -= top;
        Draw(moved);
    }
}

void DisplayList::Dirty(int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0)
        dirty_.push_back({x0, y0, x1, y1});
}

// Leaves regions inside the target that do not overlap, so their areas can be summed without
// counting a pixel twice.
void DisplayList::MergeDirty(int width, int height) {
    for (auto& d : dirty_) {
        d.x0 = std::max(d.x0, 0);
        d.y0 = std::max(d.y0, 0);
        d.x1 = std::min(d.x1, width);
        d.y1 = std::min(d.y1, height);
    }
    // Clamping leaves a region that lay wholly outside empty or inverted: 1100 to 1200 on a width
    // of 1080 becomes 1100 to 1080.
    std::erase_if(dirty_, [](const PixelRect& d) { return d.x1 <= d.x0 || d.y1 <= d.y0; });
    auto join = [](const PixelRect& a, const PixelRect& b) {
        return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                         std::max(a.y1, b.y1)};
    };
    // Regions that overlap, or that cost nothing to join, become one; then the cheapest pairs
    // are joined until few enough remain.
    for (bool again = true; again;) {
        // Each merge restarts the search, because the larger box may now reach regions already
        // passed. Every further round has one region fewer, so the loop ends.
        again = false;
        for (size_t i = 0; i < dirty_.size() && !again; ++i) {
            for (size_t j = i + 1; j < dirty_.size() && !again; ++j) {
                const PixelRect &a = dirty_[i], &b = dirty_[j];
                bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                // Two 10 x 10 squares side by side join at no cost (200 against 200). Touching at
                // a corner only, their box would be 400 against 200, so they stay apart.
                if (overlap || join(a, b).Area() <= a.Area() + b.Area()) {
                    dirty_[i] = join(a, b);
                    dirty_.erase(dirty_.begin() + static_cast<long>(j));
                    again = true;
                }
            }
        }
        if (!again && dirty_.size() > kMaxRegions) {
            size_t bi = 0, bj = 1;
            // -1 can mean "none yet" because the pairs left here all have a positive waste; the
            // others were joined above.
            long best = -1;
            for (size_t i = 0; i < dirty_.size(); ++i)
                for (size_t j = i + 1; j < dirty_.size(); ++j) {
                    long waste =
                        join(dirty_[i], dirty_[j]).Area() - dirty_[i].Area() - dirty_[j].Area();
                    if (best < 0 || waste < best) {
                        best = waste;
                        bi = i;
                        bj = j;
                    }
                }
            dirty_[bi] = join(dirty_[bi], dirty_[bj]);
            dirty_.erase(dirty_.begin() + static_cast<long>(bj));
            again = true;
        }
    }
}

bool DisplayList::DrawChanges(int width, int height) {
    dirty_.clear();
    bool full = !havePrevious_ || width != previousW_ || height != previousH_;
    age_.assign(items_.size(), 0);
    if (!full) {
        order_.clear();
        for (int i = 0; i < static_cast<int>(previous_.size()); ++i)
            order_.push_back({previous_[i].id, previous_[i].sub, i});
        auto less = [](const Key& a, const Key& b) {
            return a.id != b.id ? std::less<const void*>()(a.id, b.id) : a.sub < b.sub;
        };
        std::sort(order_.begin(), order_.end(), less);
        seen_.assign(previous_.size(), 0);
        std::vector<int> from(items_.size(), -1);  // each item's place in the previous list
        int latestOld = -1;
        bool reordered = false;
        for (size_t n = 0; n < items_.size(); ++n) {
            const DrawItem& item = items_[n];
            Key key{item.id, item.sub, 0};
            auto it = std::lower_bound(order_.begin(), order_.end(), key, less);
            if (it == order_.end() || it->id != item.id || it->sub != item.sub ||
                seen_[it->index]) {
                Dirty(item.left, item.top, item.right, item.bottom);  // new
                continue;
            }
            seen_[it->index] = 1;
            from[n] = it->index;
            reordered = reordered || it->index < latestOld;
            latestOld = std::max(latestOld, it->index);
            const DrawItem& old = previous_[it->index];
            // Moved or changed: both places change.
            if (!item.SameLook(old)) {
                Dirty(item.left, item.top, item.right, item.bottom);
                Dirty(old.left, old.top, old.right, old.bottom);
            } else if (static_cast<size_t>(it->index) < previousAge_.size()) {
                age_[n] = previousAge_[static_cast<size_t>(it->index)] + 1;
            }
        }
        // Two items that traded their order change where they overlap; elsewhere nothing does.
        for (size_t j = 0; reordered && j < items_.size(); ++j) {
            if (from[j] < 0)
                continue;
            for (size_t i = 0; i < j; ++i) {
                if (from[i] <= from[j] || !Overlap(items_[i], items_[j]))
                    continue;
                for (size_t k : {i, j}) {
                    const DrawItem& now = items_[k];
                    const DrawItem& old = previous_[static_cast<size_t>(from[k])];
                    Dirty(now.left, now.top, now.right, now.bottom);
                    Dirty(old.left, old.top, old.right, old.bottom);
                    age_[k] = 0;
                }
            }
        }
        for (size_t i = 0; i < previous_.size(); ++i)
            if (!seen_[i])
                Dirty(previous_[i].left, previous_[i].top, previous_[i].right,
                      previous_[i].bottom);  // gone
        MergeDirty(width, height);
        long area = 0;
        for (auto& d : dirty_)
            area += d.Area();
        if (area > kFullShare * width * height)
            full = true;
    }
    redrawn_ = 0;
    full_ = full;
    ++frame_;
    baseUsed_ = false;
    if (full) {
        base_.clear();
        DrawAll(width, height);
        redrawn_ = static_cast<long>(width) * height;
    } else if (!dirty_.empty()) {
        // A kept picture of another size, or of the other kind, no longer serves.
        if (baseW_ != width || baseH_ != height || baseOwn_ != ownOn_)
            base_.clear();
        MatchBase();
        // Settled items that the picture leaves out (they moved when it was composed).
        size_t settledApart = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            settledApart += age_[i] >= kSettled && !inBase_[i];
        if (settledApart > 4 && frame_ - builtAt_ >= kComposeEvery)
            BuildBase(width, height);
        baseUsed_ = !base_.empty();
        for (const PixelRect& d : dirty_) {
            SDL_Rect clip{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0};
            if (baseUsed_) {
                // The kept picture under everything else, then what is drawn apart from it.
                if (baseOwn_) {
                    Flush();
                    for (int y = d.y0; y < d.y1; ++y)
                        std::memcpy(own_.pixels + static_cast<ptrdiff_t>(y) * own_.pitch +
                                        static_cast<ptrdiff_t>(d.x0) * 4,
                                    &ownBase_[(static_cast<size_t>(y) * baseW_ + d.x0) * 4],
                                    static_cast<size_t>(d.x1 - d.x0) * 4);
                    SetClip(&d);
                } else {
                    SetClip(nullptr);
                    SDL_RenderCopy(renderer_, baseTexture_, &clip, &clip);
                    SetClip(&d);
                }
                for (size_t i = 0; i < items_.size(); ++i) {
                    const DrawItem& item = items_[i];
                    if (!inBase_[i] && item.left < d.x1 && d.x0 < item.right && item.top < d.y1 &&
                        d.y0 < item.bottom)
                        Draw(item);
                }
                redrawn_ += d.Area();
                continue;
            }
            SetClip(&d);
            // Below the topmost picture that is opaque all over the region nothing shows: the
            // redraw starts there, or from black.
            size_t first = FirstVisible(d);
            if (first == items_.size()) {
                first = 0;
                if (ownOn_) {
                    Flush();
                    FillPixels(own_, clip_, clip_, 0, 0, 0, 255, false);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                    SDL_RenderFillRect(renderer_, &clip);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                }
            }
            for (size_t i = first; i < items_.size(); ++i) {
                const DrawItem& item = items_[i];
                if (item.left < d.x1 && d.x0 < item.right && item.top < d.y1 && d.y0 < item.bottom)
                    Draw(item);
            }
            redrawn_ += d.Area();
        }
        SetClip(nullptr);
    }
    std::swap(items_, previous_);
    std::swap(age_, previousAge_);
    havePrevious_ = true;
    previousW_ = width;
    previousH_ = height;
    return full || !dirty_.empty();
}

}  // namespace engine::sdl
