// What one frame draws, as a list of textured quads, and how to draw it: in full, or only where
// it differs from the previous frame when the target keeps its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/pixel_blend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// One quad: a texture's texel rectangle (or a flat colour) on four corners in target pixels.
// Corners run top left, top right, bottom right, bottom left of the picture.
struct DrawItem {
    const void* id = nullptr;        // the widget it comes from
    int sub = 0;                     // which of the widget's quads
    SDL_Texture* texture = nullptr;  // null: a flat fill of the colour
    uint64_t content = 0;  // changes when the texture's pixels change under the same pointer
    float x[4] = {}, y[4] = {};
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // texel rectangle: (s0, t0) at the top left corner
    int textureW = 1, textureH = 1;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    // Target pixels in from its edges beyond which it lets nothing through (a is 255 and the
    // texture is opaque there); -1 when nowhere.
    float opaqueInset = -1;
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels it can touch (right, bottom excluded)

    bool SameLook(const DrawItem& o) const;
};

struct PixelRect {
    int x0, y0, x1, y1;  // x1, y1 excluded
    long Area() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
};

// Draws lists of items. Axis-aligned and merely turned quads go through the renderer's copies
// (linear scaling on every renderer); only sheared ones need triangles.
class DisplayList {
  public:
    explicit DisplayList(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    // Where the CPU draws items itself instead of the renderer: the pixels of the renderer's
    // current target (the window's surface under the software renderer), or null (the
    // default) for everything through the renderer. Upright copies pixel for pixel from
    // readable textures (readable_textures.h) and upright fills are drawn here, the rest by the
    // renderer, in the list's order. The pointer is used until set again.
    void SetOwnTarget(const TargetPixels* target);

    // The list being built for this frame.
    std::vector<DrawItem>& items() { return items_; }
    // Clears the current target and draws every item.
    void DrawAll(int width, int height);
    // The same for the rows from `top` of a target `height` rows high, into a current target that
    // holds only those rows (its top row is row `top`): what DrawAll draws there, pixel for pixel.
    // Only upright items can be moved so (BandsExact); the others draw as they lie.
    void DrawBand(int width, int height, int top);
    // True when every item is upright, so that DrawBand draws exactly what DrawAll does.
    bool BandsExact() const;
    // Redraws only where the items differ from the previous incremental frame (all of it when
    // there is none, or after Invalidate); returns false when nothing needed drawing. The target
    // must still hold the previous frame's pixels. The items that stay as they are (a backdrop,
    // a board, empty tiles) are composed into one opaque picture of the target's size, which a
    // redrawn region copies before it draws the rest over it.
    bool DrawChanges(int width, int height);
    // The next incremental frame draws everything (the target lost its pixels or changed size).
    void Invalidate() { havePrevious_ = false; }
    // Pixels redrawn by the last DrawChanges (for checks and benchmarks).
    long lastRedrawnArea() const { return redrawn_; }
    // Items composed into the kept picture that the last DrawChanges drew from (0: none).
    size_t lastComposed() const { return baseUsed_ ? base_.size() : 0; }
    // Where the last DrawChanges drew: the whole target, or these regions.
    bool lastFull() const { return full_; }
    const std::vector<PixelRect>& lastRegions() const { return dirty_; }

  private:
    void Draw(const DrawItem& item);
    // Draws the item into target (within clip_) when it is of a kind the CPU draws; false
    // otherwise.
    bool DrawOwn(const DrawItem& item, const TargetPixels& target);
    // True when the item is of a kind the CPU draws.
    bool Owned(const DrawItem& item) const;
    TargetPixels OwnBase();
    // Lets the renderer finish what it was given before the CPU draws over it.
    void Flush();
    // The clip of the renderer and of own drawing: the rectangle, or all of the target (null).
    void SetClip(const PixelRect* rect);
    void Clear(int width, int height);
    // The index of the topmost item that covers the region with opaque pixels (the list's size
    // when none does): nothing below it shows there.
    size_t FirstVisible(const PixelRect& region) const;
    void Dirty(int x0, int y0, int x1, int y1);
    // Marks in inBase_ the items that the kept picture shows as they are now. A composed item
    // that changed or went, or that something drawn apart and below it now overlaps, leaves the
    // picture, which is drawn again where it lay.
    void MatchBase();
    // Draws the kept picture again within rect from the items still composed into it.
    void RepaintBase(const PixelRect& rect);
    // Composes the items that have stayed as they are for a while into the kept picture.
    void BuildBase(int width, int height);
    void MergeDirty(int width, int height);

    SDL_Renderer* renderer_;
    TargetPixels own_;
    bool ownOn_ = false;
    ClipRect clip_{0, 0, 0, 0};
    std::vector<DrawItem> items_, previous_;
    struct Key {
        const void* id;
        int sub;
        int index;
    };
    std::vector<Key> order_;  // scratch: the previous items sorted by identity
    std::vector<char> seen_;
    std::vector<PixelRect> dirty_;
    // The kept picture: the items composed into it in order, and which current items they are.
    SDL_Texture* baseTexture_ = nullptr;
    // Or, while the CPU draws, the kept picture in memory in the target's layout; it holds
    // only items the CPU draws.
    std::vector<uint8_t> ownBase_;
    bool baseOwn_ = false;
    int baseW_ = 0, baseH_ = 0;
    std::vector<DrawItem> base_;
    std::vector<char> inBase_;
    std::vector<int> age_, previousAge_;  // frames each item has looked the same
    int64_t frame_ = 0, builtAt_ = -1000;
    bool baseUsed_ = false;
    bool havePrevious_ = false;
    bool full_ = false;
    int previousW_ = 0, previousH_ = 0;
    long redrawn_ = 0;
};

}  // namespace engine::sdl
