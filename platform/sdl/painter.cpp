/*
 * Turns the engine's objects into one frame's list of quads, filling the display list without
 * drawing it. Collect fixes the screen-to-target transform, walks the objects in draw order and
 * hands their drawing components to the routine for each kind. Pictures, rounded shapes, texts and
 * raw images pass through Fitted, which finds or makes a copy at the exact pixel size; plain fills
 * and particles reach Emit without it. Emit places the corners, drops quads off the target and
 * appends the rest. The caches end their frame only after the walk, because the list holds plain
 * pointers to their textures.
 */
#include "platform/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/sdl/display_list.h"
#include "platform/sdl/flat_textures.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/text_cache.h"
#include "platform/texture.h"
#include "platform/widgets.h"

namespace engine::sdl {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How a button looks while held down and while it cannot be used.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

}  // namespace

Painter::Painter(SDL_Renderer* renderer, Pictures& pictures, TextCache& texts, FlatTextures& flats,
                 DisplayList& list)
    : renderer_(renderer), pictures_(pictures), texts_(texts), flats_(flats), list_(list) {}

// Must run while the renderer still exists: SDL frees a renderer's textures along with it, and
// these would then be freed twice.
Painter::~Painter() {
    for (auto& [key, up] : uploaded_)
        if (up.texture)
            SDL_DestroyTexture(up.texture);
}

void Painter::Collect(const Engine& engine, int screenW, int screenH, int targetW, int targetH) {
    // A screen without size gets scale 1 instead of a division by zero. For a 540 x 960 screen on
    // a 1080 x 1920 target both scales are 2, so y 0 lands on row 1920 and y 960 on row 0.
    float kx = screenW > 0 ? static_cast<float>(targetW) / screenW : 1;
    float ky = screenH > 0 ? static_cast<float>(targetH) / screenH : 1;
    // Screen pixels have y up from the bottom; the renderer's rows run down from the top.
    worldToTarget_ = {kx, 0, 0, -ky, 0, static_cast<float>(targetH)};
    targetW_ = targetW;
    targetH_ = targetH;
    particlesPlaying_ = false;
    theme_ = &engine.theme();
    drawnTexts_.clear();
    list_.items().clear();
    VisitDrawOrder(engine, [this](GameObject& obj) { return Visit(obj); });
    // Not before the walk: flats_ may now drop the copies that no Find or Make touched this frame,
    // while those the list points to were touched and stay.
    texts_.EndFrame();
    flats_.EndFrame();
    pictures_.EndFrame();
    // Drop uploads of textures nobody holds any more.
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        // A raw image collected above still holds its Texture, so its upload has not expired.
        // Since erase returns the next entry, only the other branch advances.
        if (it->second.source.expired()) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Painter::Visit(GameObject& obj) {
    // Most objects draw nothing (layout groups, handlers): their transform and tint are worked
    // out only once a component that draws is found.
    bool ready = false;
    Affine m;
    Color tint{1, 1, 1, 1};
    for (auto& component : obj.components()) {
        if (!component->enabled())
            continue;
        Component* c = component.get();
        const void* type = c->typeTag();
        // The static_casts below rely on this tag match.
        const bool draws = type == &detail::kTypeTag<Image> || type == &detail::kTypeTag<Text> ||
                           type == &detail::kTypeTag<RawImage> ||
                           type == &detail::kTypeTag<ParticleSystem>;
        if (!draws)
            continue;
        if (!ready) {
            ready = true;
            // Applies the object's own transform first, then the one to the target, so m takes
            // local units straight to target pixels.
            m = worldToTarget_ * obj.transform().LocalToWorld();
            if (auto* button = obj.GetComponent<Button>(); button && button->enabled())
                tint = !button->interactable ? kDisabledTint
                       : button->pressed()   ? kPressedTint
                                             : Color{1, 1, 1, 1};
        }
        if (type == &detail::kTypeTag<Image>)
            DrawImage(*static_cast<Image*>(c), m, tint);
        else if (type == &detail::kTypeTag<Text>)
            DrawText(*static_cast<Text*>(c), m, tint);
        else if (type == &detail::kTypeTag<RawImage>)
            DrawRaw(*static_cast<RawImage*>(c), m, tint);
        else
            DrawParticles(*static_cast<ParticleSystem*>(c));
    }
    return true;
}

// Maps a local rectangle through m and appends it as one item. Local y runs up, so y1 is the top
// edge and the first corner is (x0, y1), in the order DrawItem expects.
void Painter::Emit(const void* id, int sub, SDL_Texture* texture, uint64_t content, int texW,
                   int texH, const Affine& m, float x0, float y0, float x1, float y1, float s0,
                   float t0, float s1, float t1, Color tint, float opaqueInset) {
    DrawItem item;
    item.id = id;
    item.sub = sub;
    item.texture = texture;
    item.content = content;
    item.textureW = std::max(1, texW);
    item.textureH = std::max(1, texH);
    const Vec2 corners[4] = {m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0}),
                             m.Apply({x0, y0})};
    // The quad may be turned, so its bounds come from all four corners.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int k = 0; k < 4; ++k) {
        item.x[k] = corners[k].x;
        item.y[k] = corners[k].y;
        minX = std::min(minX, corners[k].x);
        maxX = std::max(maxX, corners[k].x);
        minY = std::min(minY, corners[k].y);
        maxY = std::max(maxY, corners[k].y);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= targetW_ || minY >= targetH_)
        return;  // wholly off the target
    item.s0 = s0;
    item.t0 = t0;
    item.s1 = s1;
    item.t1 = t1;
    item.r = Channel(tint.r);
    item.g = Channel(tint.g);
    item.b = Channel(tint.b);
    item.a = Channel(tint.a);
    // A see-through tint hides nothing below it, a solid fill hides everything up to its edge, and
    // a textured quad keeps the inset it was given.
    item.opaqueInset = item.a < 255 ? -1 : texture ? opaqueInset : 0;
    // A pixel of margin: filtering reaches that far past the edge.
    item.left = static_cast<int>(std::floor(minX)) - 1;
    // With minY 10.3 the rows start at 9; with maxY 20.2 they end before 22.
    item.top = static_cast<int>(std::floor(minY)) - 1;
    item.right = static_cast<int>(std::ceil(maxX)) + 1;
    item.bottom = static_cast<int>(std::ceil(maxY)) + 1;
    list_.items().push_back(item);
}

// A ready texture wins over a picture, whose texture is asked for only here. Null means there is
// nothing to draw from, and callers then skip the quad.
SDL_Texture* Painter::Resolve(const Source& source) {
    return source.texture   ? source.texture
           : source.picture ? pictures_.Texture(*source.picture)
                            : nullptr;
}

// Works out how many target pixels the rectangle covers, then emits the source itself if it
// already has that size, or else a copy of that size from flats_, made on the first request. The
// copy is upright; any turn in m is applied by Emit to its corners.
void Painter::Fitted(const void* id, const Source& source, uint64_t content, int texW, int texH,
                     const Affine& m, float x0, float y0, float x1, float y1, const float border[4],
                     const float texels[4], Color tint, bool flipRows, float opaqueInset) {
    if (tint.a <= 0)
        return;
    // Target pixels per local unit along the rectangle's two sides.
    float kx = m.ApplyVector({1, 0}).Length(), ky = m.ApplyVector({0, 1}).Length();
    float w = std::abs(x1 - x0), h = std::abs(y1 - y0);
    // 50 local units at 2 pixels a unit give 100. A side under half a pixel rounds to 0 and draws
    // nothing.
    int width = static_cast<int>(std::lround(w * kx)),
        height = static_cast<int>(std::lround(h * ky));
    if (width < 1 || height < 1)
        return;
    // Borders wider than the rectangle shrink together, as a pill narrower than its caps would.
    float l = border[0], b = border[1], r = border[2], t = border[3];
    // Two borders of 20 in a width of 30 are scaled by 0.75 to 15 each.
    if (l + r > w && l + r > 0) {
        float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > h && b + t > 0) {
        float k = h / (b + t);
        b *= k;
        t *= k;
    }
    bool sliced = l > 0 || b > 0 || r > 0 || t > 0;
    // Only the texel rows are swapped for a source stored bottom row first; the corners stay where
    // they are.
    float top = flipRows ? static_cast<float>(texH) : 0,
          bottom = flipRows ? 0 : static_cast<float>(texH);
    // Already the right size, so a cached copy would only duplicate its pixels.
    if (!sliced && width == texW && height == texH) {
        SDL_Texture* texture = Resolve(source);
        if (!texture)
            return;
        Emit(id, 0, texture, content, texW, texH, m, x0, y0, x1, y1, 0, top,
             static_cast<float>(texW), bottom, tint, opaqueInset);
        return;
    }
    // The tint is not part of the request: it travels with the item, so a fading or pressed
    // picture goes on using the same copy.
    FlatTextures::Request q;
    q.source = source.identity;
    q.content = content;
    q.sourceW = texW;
    q.sourceH = texH;
    q.width = width;
    q.height = height;
    q.opaqueInset = opaqueInset;
    if (sliced) {
        const float px[4] = {l * kx, b * ky, r * kx, t * ky};
        // The borders may have shrunk above but the texels have not, so a squeezed corner still
        // shows the whole corner of the source.
        for (int k = 0; k < 4; ++k) {
            q.border[k] = static_cast<int>(std::lround(px[k]));
            q.texels[k] = static_cast<int>(std::lround(texels[k]));
        }
        // Rounding can make two borders overlap by a pixel: 15.5 and 15.5 in a width of 31 round
        // to 16 and 16, so the left one becomes 15. Overlapping parts would break the nine-part
        // copy.
        q.border[0] = std::min(q.border[0], width - q.border[2]);
        q.border[1] = std::min(q.border[1], height - q.border[3]);
    }
    const FlatTextures::Flat* kept = flats_.Find(q);
    FlatTextures::Flat flat = kept ? *kept : FlatTextures::Flat{};
    // The source texture is resolved only on a miss.
    if (!kept) {
        SDL_Texture* texture = Resolve(source);
        if (!texture)
            return;
        flat = flats_.Make(q, texture);
    }
    if (!flat.texture)
        return;
    // The texel rectangle is now measured in the copy's pixels. The copy keeps the source's row
    // order, so a flipped source is still flipped here.
    top = flipRows ? static_cast<float>(height) : 0;
    bottom = flipRows ? 0 : static_cast<float>(height);
    // The serial is unique to each copy made, so a new copy at a reused texture address still
    // counts as changed content.
    Emit(id, 0, flat.texture, flat.serial, width, height, m, x0, y0, x1, y1, 0, top,
         static_cast<float>(width), bottom, tint, flat.opaqueInset);
}

void Painter::DrawImage(const Image& image, const Affine& m, Color tint) {
    Color c = Multiply(theme_->ImageColor(image.color), tint);
    // Replaces the alpha from Multiply; the colour's own alpha counts only as far as DrawAlpha
    // includes it.
    c.a = image.DrawAlpha() * tint.a;
    if (c.a <= 0)
        return;
    const RectTransform& rect = image.transform();
    Vec2 lo = rect.rectMin();
    Vec2 size = rect.size();
    // An empty rectangle shows nothing (a meter's fill at 0 would otherwise leave a sliver).
    if (size.x <= 0 || size.y <= 0)
        return;
    float x0 = lo.x, y0 = lo.y, x1 = lo.x + size.x, y1 = lo.y + size.y;
    const Picture* picture = nullptr;
    if (!image.sprite.empty()) {
        // The theme's own copy of the picture, else the standard one.
        const std::string& themed = theme_->Picture(image.sprite);
        picture = &pictures_.Get(themed);
        // Compares addresses, not text: when the theme hands back the sprite's own string, a
        // second lookup would ask for the same name again.
        if (!picture->exists && &themed != &image.sprite)
            picture = &pictures_.Get(image.sprite);
    }
    if (picture && picture->exists) {
        const Slice& s = picture->slice;
        // The slice is in texels and units converts it to local units: 12 texels at 0.5 make a
        // border of 6. Both arrays run left, bottom, right, top, as Request expects.
        float border[4] = {s.left * s.units, s.bottom * s.units, s.right * s.units,
                           s.top * s.units};
        float texels[4] = {s.left, s.bottom, s.right, s.top};
        Fitted(&image, Source{picture, nullptr, picture}, 0, picture->width, picture->height, m, x0,
               y0, x1, y1, border, texels, c, false, static_cast<float>(picture->opaqueInset));
        return;
    }
    // No picture: a plain rectangle, with rounded corners when asked (and for a missing file).
    float radius = std::clamp(image.cornerRadius, 0.0f, std::min(size.x, size.y) / 2);
    // A missing picture shows as a rounded box: 100 x 40 gets a radius of 4.8.
    if (picture && !picture->exists && radius <= 0)
        radius = std::min(size.x, size.y) * 0.12f;
    if (radius > 0) {
        float d = pictures_.discSize();
        // A disc cut into quarters supplies the corners. For a disc of 64 each border takes 32
        // texels, leaving none for the middle, which FlatTextures fills by stretching the texel
        // beside it. A radius of half the shorter side makes a pill.
        float border[4] = {radius, radius, radius, radius};
        float texels[4] = {d / 2, d / 2, d / 2, d / 2};
        Fitted(&image, Source{pictures_.disc(), pictures_.disc(), nullptr}, 0, pictures_.discSize(),
               pictures_.discSize(), m, x0, y0, x1, y1, border, texels, c);
    } else {
        Emit(&image, 0, nullptr, 0, 1, 1, m, x0, y0, x1, y1, 0, 0, 1, 1, c);
    }
}

void Painter::DrawText(const Text& text, const Affine& m, Color tint) {
    if (text.text.empty())
        return;
    Color c = Multiply(theme_->TextColor(text.color), tint);
    c.a = text.DrawAlpha() * tint.a;
    if (c.a <= 0)
        return;
    // Pixels per local unit on the target: the text is drawn at the size it shows.
    float scale = std::sqrt(std::abs(m.Determinant()));
    // A font size of 20 at scale 2 is rasterised at 40 pixels. The determinant is negative when y
    // is flipped, hence the absolute value above.
    int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
    if (pixelSize < 2)
        return;
    const RectTransform& rect = text.transform();
    Vec2 lo = rect.rectMin();
    Vec2 size = rect.size();
    // The wrapping width is in target pixels, like the font size, so lines break for the size that
    // is shown.
    int wrap = text.wrap && size.x > 0 ? static_cast<int>(std::lround(size.x * scale)) : 0;
    int align = text.alignment == TextAlign::Left ? -1 : text.alignment == TextAlign::Right ? 1 : 0;
    const TextCache::Entry& entry = texts_.Get(text.text, pixelSize, text.bold, wrap, align);
    if (!entry.texture)
        return;
    // Back to local units, because the rectangle and m work in those.
    float w = entry.width / scale, h = entry.height / scale;
    // A text larger than its rectangle shrinks to fit rather than spilling over its neighbours.
    float fit = 1;
    if (size.x > 0 && w > size.x)
        fit = size.x / w;
    // The height is tested after the width's shrink, so the smaller factor wins: a 200 x 50 text
    // in 100 x 20 first gets 0.5, is still 25 high, and ends at 0.4.
    if (size.y > 0 && h * fit > size.y)
        fit = size.y / h;
    w *= fit;
    h *= fit;
    // Recorded before Emit can drop the quad, so a text off the target is listed too. The margin
    // under 1 keeps rounding from counting as a shrink.
    drawnTexts_.push_back({&text, text.fontSize * fit, fit < 0.999f});
    float x0 = align < 0 ? lo.x : align > 0 ? lo.x + size.x - w : lo.x + (size.x - w) / 2;
    float y0 = lo.y + (size.y - h) / 2;
    const float none[4] = {0, 0, 0, 0};
    // Under an even scale an unshrunk text comes back to entry.width x entry.height pixels and is
    // copied directly; a shrunk one goes through a sized copy.
    Fitted(&text, Source{entry.texture, entry.texture, nullptr}, entry.serial, entry.width,
           entry.height, m, x0, y0, x0 + w, y0 + h, none, none, c);
}

// Returns the renderer's texture for a Texture, sending pixels only when the version has moved on.
// The texture is rebuilt only for a new size or format and otherwise updated in place.
SDL_Texture* Painter::Upload(const std::shared_ptr<Texture>& texture) {
    Uploaded& up = uploaded_[texture.get()];
    bool rgb = texture->format() == TextureFormat::RGB24;
    // The map is keyed by address, and a new Texture can lie where a freed one was. The weak
    // pointer tells them apart, and the version noted for the old one is forgotten.
    if (up.source.expired() || up.source.lock() != texture) {
        up.source = texture;
        up.version = 0;
    }
    if (up.texture && up.version == texture->version())
        return up.texture;
    if (!up.texture || up.width != texture->width() || up.height != texture->height() ||
        up.rgb != rgb) {
        if (up.texture)
            SDL_DestroyTexture(up.texture);
        up.texture =
            SDL_CreateTexture(renderer_, rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32,
                              SDL_TEXTUREACCESS_STATIC, texture->width(), texture->height());
        up.width = texture->width();
        up.height = texture->height();
        up.rgb = rgb;
        if (!up.texture)
            return nullptr;
        ++created_;
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // Rows are packed without padding, so the pitch is just the width times the bytes per pixel.
    SDL_UpdateTexture(up.texture, nullptr, texture->pixels().data(),
                      texture->width() * texture->bytesPerPixel());
    up.version = texture->version();
    return up.texture;
}

void Painter::DrawRaw(const RawImage& raw, const Affine& m, Color tint) {
    if (!raw.texture || raw.texture->width() <= 0 || raw.texture->height() <= 0)
        return;
    Color c = Multiply(raw.color, tint);
    c.a = raw.DrawAlpha() * tint.a;
    if (c.a <= 0)
        return;
    SDL_Texture* texture = Upload(raw.texture);
    if (!texture)
        return;
    const RectTransform& rect = raw.transform();
    Vec2 lo = rect.rectMin();
    Vec2 size = rect.size();
    // Texture rows run from the bottom up: the top left corner shows the last row.
    const float none[4] = {0, 0, 0, 0};
    // The version goes along as content: an in-place update keeps the same SDL pointer, and
    // without it an old sized copy would be taken for the new pixels.
    Fitted(&raw, Source{texture, texture, nullptr}, raw.texture->version(), raw.texture->width(),
           raw.texture->height(), m, lo.x, lo.y, lo.x + size.x, lo.y + size.y, none, none, c, true);
}

// Emits one quad per visible particle, numbered by its index. It works from the system's world
// position and takes neither the matrix nor the button tint that Visit prepared.
void Painter::DrawParticles(const ParticleSystem& system) {
    if (!system.isPlaying())
        return;
    // Set even if no particle ends up in the list.
    particlesPlaying_ = true;
    const Picture& picture = pictures_.Get(system.sprite);
    const Source source = picture.exists ? Source{&picture, nullptr, &picture}
                                         : Source{pictures_.disc(), pictures_.disc(), nullptr};
    int tw = picture.exists ? picture.width : pictures_.discSize();
    int th = picture.exists ? picture.height : pictures_.discSize();
    Vec2 origin = system.transform().position().xy();
    float kx = worldToTarget_.a;  // target pixels per screen pixel
    const auto& particles = system.particles();
    for (size_t k = 0; k < particles.size(); ++k) {
        const auto& p = particles[k];
        Color c = system.ColorOf(p);
        if (c.a <= 0)
            continue;
        Vec2 centre = origin + p.offset;
        float half = p.size / 2;
        if (software_) {
            // Upright, and sized to whole pixels so that a few copies serve every spark.
            int px = std::max(1, static_cast<int>(std::lround(p.size * kx)));
            // Only the size varies between sparks here; colour and fading go with the item. A size
            // of 10.4 at 1.5 pixels a unit rounds from 15.6 to 16.
            FlatTextures::Request q;
            q.source = source.identity;
            q.sourceW = tw;
            q.sourceH = th;
            q.width = q.height = px;
            const FlatTextures::Flat* kept = flats_.Find(q);
            SDL_Texture* sprite = kept ? nullptr : Resolve(source);
            FlatTextures::Flat flat = kept     ? *kept
                                      : sprite ? flats_.Make(q, sprite)
                                               : FlatTextures::Flat{};
            if (!flat.texture)
                continue;
            Vec2 at = worldToTarget_.Apply(centre);
            // Snapped to whole pixels so the copy lands texel on pixel: a centre at 100.3 with px
            // 16 starts at 92.
            float x0 = std::floor(at.x - px / 2.0f), y0 = std::floor(at.y - px / 2.0f);
            const Affine place{1, 0, 0, -1, 0, 0};  // local units y up onto target pixels y down
            // The place matrix negates y, so the rows are passed negated: y0 200 with px 16 gives
            // -216 to -200, which lands on rows 200 to 216 with the top edge first.
            Emit(&system, static_cast<int>(k), flat.texture, flat.serial, px, px, place, x0,
                 -y0 - px, x0 + px, -y0, 0, 0, static_cast<float>(px), static_cast<float>(px), c);
            continue;
        }
        // Spin is in degrees per unit of age: 90 at age 2 is a half turn. The quad runs from -half
        // to half, so it turns about its centre.
        float angle = p.spin * p.age * kDegToRad;
        float cs = std::cos(angle), sn = std::sin(angle);
        Affine local{cs, sn, -sn, cs, centre.x, centre.y};
        SDL_Texture* texture = Resolve(source);
        if (!texture)
            continue;
        Emit(&system, static_cast<int>(k), texture, 0, tw, th, worldToTarget_ * local, -half, -half,
             half, half, 0, 0, static_cast<float>(tw), static_cast<float>(th), c);
    }
}

}  // namespace engine::sdl
