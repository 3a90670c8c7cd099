/*
 * Turns the engine's scene into a list of draw calls and replays that list through the page's tw_
 * functions, with sound passed on in the same way. Render records a frame, compares it with the
 * list the canvas last showed, and repaints the whole canvas, some boxes or nothing. A whole frame
 * can instead be staged: its list is kept, and page tasks re-enter through tessaly_paint_part to
 * draw it band by band before it is shown. Recording needs the sprite states read first, because
 * each picture's state goes into its call and so into the comparison.
 */
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"
#include "platform/web/web_js.h"
#include "platform/widgets.h"

namespace engine::web {

namespace {

// The backend whose staged frame the page's next paint task paints.
WebBackend* g_staging = nullptr;

// The canvas matrix that maps a rectangle's picture space (origin at its upper left, y down) to
// canvas pixels (origin upper left, y down), for a rectangle whose lower left corner is lo in
// local units under the world map m (y up), on a canvas height pixels tall.
struct CanvasMatrix {
    float a, b, c, d, e, f;
};

// Both y axes flip, so b and c change sign while d, flipped twice, keeps its own. With m the
// identity, lo (0, 0), size (100, 50) and height 600, top is 50 and f is 550: the picture's upper
// edge lands on row 550 and its lower edge on row 600.
CanvasMatrix MatrixFor(const Affine& m, Vec2 lo, Vec2 size, int height) {
    float top = lo.y + size.y;
    return {m.a,
            -m.b,
            -m.c,
            m.d,
            m.a * lo.x + m.c * top + m.tx,
            static_cast<float>(height) - (m.b * lo.x + m.d * top + m.ty)};
}

// The id is the source's address, so it stays the same for as long as the source lives, and Stop
// and SetVolume find what Play started without a table here.
int SourceId(const AudioSource& source) {
    return static_cast<int>(reinterpret_cast<uintptr_t>(&source));
}

}  // namespace

// ---------------------------------------------------------------- sound

WebAudio::WebAudio() {
    int ready = tw_audio_init();
    silent_ = ready != 1;
    if (ready == 0)
        Log::Info("Audio: the browser offers no Web Audio; the game plays silent");
    else if (ready < 0)
        Log::Info("Audio: the browser decodes no MP3; the game plays silent");
}

void WebAudio::Play(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    if (silent_)
        return;
    // The page is asked at each Play; the set of reported names only limits the log, not the
    // lookup.
    if (!tw_audio_has(clip.name.c_str())) {
        if (reportedMissing_.insert(clip.name).second)
            Log::Error("Audio: no sound file for clip " + clip.name + " (data/sounds/" + clip.name +
                       ".mp3)");
        return;
    }
    tw_audio_play(SourceId(source), clip.name.c_str(), oneShot ? 1 : 0, source.loop ? 1 : 0,
                  source.volume());
}

void WebAudio::Stop(const AudioSource& source) {
    tw_audio_stop(SourceId(source));
}

void WebAudio::SetVolume(const AudioSource& source, float volume) {
    tw_audio_volume(SourceId(source), volume);
}

float WebAudio::ClipLength(const std::string& name) {
    return static_cast<float>(tw_audio_length(name.c_str()));
}

int WebAudio::Playing() const {
    return tw_audio_playing();
}

// ---------------------------------------------------------------- drawing

WebBackend::WebBackend() {
    RefreshScreenSize();
}

// True is given once per change, to the first caller after it, because the new size is stored at
// once. Render calls this too and ignores the answer.
bool WebBackend::RefreshScreenSize() {
    // Never below 1, since RenderTo divides by both measures.
    int w = std::max(1, tw_screen_width());
    int h = std::max(1, tw_screen_height());
    bool changed = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    return changed;
}

// A pixel ratio of 3 gives 30 canvas pixels; a ratio under 1 counts as 1, so the result is at
// least 10.
float WebBackend::DragThreshold() const {
    return 10.0f * static_cast<float>(std::max(1.0, tw_pixel_ratio()));
}

// Asks the page for a name's id once and remembers it. The id is also the index into
// spriteStates_, which grows to fit: id 5 makes it at least 6 long, with 0 in new slots not yet
// asked about.
int WebBackend::SpriteId(const std::string& name) {
    auto it = spriteIds_.find(name);
    if (it != spriteIds_.end())
        return it->second;
    int id = tw_sprite_id(name.c_str());
    spriteIds_.emplace(name, id);
    if (static_cast<size_t>(id) >= spriteStates_.size())
        spriteStates_.resize(static_cast<size_t>(id) + 1, 0);
    // Asked here because RefreshSpriteStates does nothing while the pictures' version stands
    // still, which would leave a newly met sprite at 0.
    spriteStates_[static_cast<size_t>(id)] = tw_sprite_state(id);
    return id;
}

// Must run before Record, which copies these states into the calls. The version check spares
// asking the page about each sprite on frames where no picture arrived.
void WebBackend::RefreshSpriteStates() {
    int version = tw_pictures_version();
    if (version == picturesVersion_)
        return;
    picturesVersion_ = version;
    for (size_t id = 0; id < spriteStates_.size(); ++id)
        spriteStates_[id] = tw_sprite_state(static_cast<int>(id));
}

// Finds a texture's key by its address. An address can be used again after a texture dies, so the
// weak pointer tells whether the entry still means the same texture. Dead entries are swept out
// only when a new key is needed, not on every lookup.
int WebBackend::TextureKey(const std::shared_ptr<Texture>& texture) {
    auto it = textureKeys_.find(texture.get());
    if (it != textureKeys_.end() && !it->second.texture.expired())
        return it->second.key;
    // A new texture (or a new one at a dead one's address): forget what died since.
    for (auto dead = textureKeys_.begin(); dead != textureKeys_.end();) {
        if (dead->second.texture.expired()) {
            tw_forget_texture(dead->second.key);
            dead = textureKeys_.erase(dead);
        } else {
            ++dead;
        }
    }
    // Keys count up and are not handed out again, so a key in an older call list can't come to
    // mean another texture.
    int key = nextTextureKey_++;
    textureKeys_[texture.get()] = {texture, key};
    return key;
}

void WebBackend::Render(Engine& engine) {
    if (!drawing_)
        return;
    // The page task already posted for the dropped frame finds staged_ empty and returns.
    if (staged_) {
        // A frame came before the staged one was shown: this one is painted as usual instead.
        staged_.reset();
        stageDone_ = nullptr;
        tw_stage_drop();
    }
    RefreshScreenSize();
    ++frames_;
    // After the swap below, this list holds an older frame's calls; clearing it lets their storage
    // be used again.
    calls_.clear();
    RefreshSpriteStates();
    Record(engine, Affine{}, height_, calls_);
    int canvas = tw_canvas_version();
    std::optional<std::vector<Box>> regions;
    // regions stays empty, meaning the whole canvas, unless something was painted before at this
    // size and on this same canvas. Only then does shown_ describe what is on screen.
    if (painted_ > 0 && width_ == shownWidth_ && height_ == shownHeight_ &&
        canvas == shownCanvas_) {
        regions = Damage(shown_, calls_, width_, height_);
        if (regions && regions->empty())
            return;  // the canvas shows this frame already
    }
    // Only a frame that needs the whole canvas is staged; one with regions is painted at once and
    // leaves the request standing. Setting stageParts_ to 0 makes the request good for one frame.
    if (!regions && stageParts_ > 1) {
        staged_ = Staged{calls_, 0, stageParts_, canvas};
        stageParts_ = 0;
        tw_stage_begin(width_, height_);
        g_staging = this;
        tw_post_paint_part();
        return;
    }
    if (regions) {
        // Boxes hold two corners, while the page wants a corner and a size: x from 10 to 40 and y
        // from 20 to 60 become 10, 20, 30, 40.
        std::vector<float> boxes;
        for (const Box& b : *regions)
            boxes.insert(boxes.end(),
                         {static_cast<float>(b.x0), static_cast<float>(b.y0),
                          static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)});
        tw_begin_regions(boxes.data(), static_cast<int>(regions->size()));
    } else {
        tw_begin(width_, height_, 0);
    }
    Replay(calls_, regions ? &*regions : nullptr);
    tw_end();
    // Only after the replay does this frame become the one that later frames are compared with.
    std::swap(shown_, calls_);
    shownWidth_ = width_;
    shownHeight_ = height_;
    shownCanvas_ = canvas;
    ++painted_;
    tw_presented(frames_);
}

void WebBackend::StagePaint(int parts, std::function<void()> done) {
    stageParts_ = parts;
    stageDone_ = std::move(done);
}

// Each call does one step and, except for the last, posts the next. With 6 parts there are 7
// tasks: six bands, then the copy onto the screen.
void WebBackend::PaintStagedPart() {
    if (!staged_)
        return;
    // A band of the canvas's rows a part, so that each part draws about as many pixels.
    Staged& s = *staged_;
    if (s.part < s.parts) {
        // Each band ends where the next begins, and the last ends at height_, so rounding leaves
        // no gap. A height of 100 in 6 parts gives edges 0, 16, 33, 50, 66, 83, 100.
        Box band{0, height_ * s.part / s.parts, width_, height_ * (s.part + 1) / s.parts};
        ++s.part;
        tw_stage_resume(static_cast<float>(band.y0), static_cast<float>(band.y1 - band.y0));
        std::vector<Box> regions{band};
        // A call that crosses a band's edge is replayed in each band it touches.
        Replay(s.calls, &regions);
        tw_stage_flush();
        tw_post_paint_part();
        return;
    }
    // A task of its own for the copy onto the screen, which the browser draws at its end.
    tw_stage_show();
    tw_end();
    shown_ = std::move(s.calls);
    shownWidth_ = width_;
    shownHeight_ = height_;
    // The canvas version from when the frame was recorded. If the browser gave the canvas back
    // blank since then, the numbers differ and the next frame is painted whole.
    shownCanvas_ = s.canvas;
    staged_.reset();
    ++painted_;
    tw_presented(frames_);
    // Runs last, with staged_ already empty, so StagedPaintPending() is false inside done().
    // Moving it to a local lets done() call StagePaint again without replacing the function while
    // it runs.
    if (auto done = std::move(stageDone_))
        done();
}

// Records into a list of its own, so shown_ still matches the screen and the next Render compares
// rightly. The base matrix scales screen units to the target: from 800 by 600 to 400 by 300, both
// factors are 0.5.
void WebBackend::RenderTo(Engine& engine, RenderTexture& target) {
    std::vector<DrawCall> calls;
    RefreshSpriteStates();
    Affine base{static_cast<float>(target.width()) / static_cast<float>(width_),   0, 0,
                static_cast<float>(target.height()) / static_cast<float>(height_), 0, 0};
    Record(engine, base, target.height(), calls);
    tw_begin(target.width(), target.height(), 1);
    Replay(calls, nullptr);
    tw_end();
    if (!tw_read_target(target.pixels().data(), target.width(), target.height()))
        Log::Error("Render: the off-screen picture could not be read back");
}

void WebBackend::Record(const Engine& engine, const Affine& base, int targetHeight,
                        std::vector<DrawCall>& out) {
    // RecordObject reads colours and picture names through theme_, so it is set before the visit.
    theme_ = &engine.theme();
    VisitDrawOrder(engine, [&](GameObject& obj) {
        RecordObject(obj, base, targetHeight, out);
        return true;
    });
}

// Draws in list order, so later calls lie over earlier ones. Null regions means draw everything;
// otherwise a call is skipped when its bounds meet none of the boxes.
void WebBackend::Replay(const std::vector<DrawCall>& calls, const std::vector<Box>* regions) {
    for (const DrawCall& k : calls) {
        if (regions && std::none_of(regions->begin(), regions->end(),
                                    [&k](const Box& r) { return Intersects(r, BoundsOf(k)); }))
            continue;  // nothing of it lies where the canvas is painted again
        const float* m = k.m;
        const float* c = k.color;
        switch (k.kind) {
            case DrawCall::Kind::Image:
                if (tw_image(k.id, m[0], m[1], m[2], m[3], m[4], m[5], k.w, k.h, c[0], c[1], c[2],
                             c[3]))
                    break;
                // A missing picture shows as a rounded rectangle: visible, never in the way.
                tw_rect(m[0], m[1], m[2], m[3], m[4], m[5], k.w, k.h, c[0], c[1], c[2], c[3],
                        k.radius);
                break;
            case DrawCall::Kind::Rect:
                tw_rect(m[0], m[1], m[2], m[3], m[4], m[5], k.w, k.h, c[0], c[1], c[2], c[3],
                        k.radius);
                break;
            case DrawCall::Kind::Text:
                tw_text(k.text.data(), static_cast<int>(k.text.size()), m[0], m[1], m[2], m[3],
                        m[4], m[5], k.w, k.h, k.size, k.id & 3, (k.id >> 2) & 1, (k.id >> 3) & 1,
                        c[0], c[1], c[2], c[3]);
                break;
            case DrawCall::Kind::Texture: {
                const Texture& t = *k.texture;
                tw_texture(k.id, k.version, t.pixels().data(), t.width(), t.height(),
                           t.bytesPerPixel(), m[0], m[1], m[2], m[3], m[4], m[5], k.w, k.h, c[0],
                           c[1], c[2], c[3]);
                break;
            }
        }
    }
}

namespace {
// How a button looks while held down and while it cannot be used (as on the desktop).
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
// The alpha of 0.5 takes effect through tint.a in RecordObject, which multiplies it into the
// graphic's alpha.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// Appends the calls for one object's enabled components, in the order the object holds them.
// Whatever would not show (no alpha, no area, no text, no pixels) adds no call.
void WebBackend::RecordObject(const GameObject& obj, const Affine& base, int targetHeight,
                              std::vector<DrawCall>& out) {
    // The returned reference points into out, so it is good only until the next call is added; the
    // extra fields are filled in straight away. Alpha is passed apart from the colour, and c.a is
    // not used here.
    auto call = [&out](DrawCall::Kind kind, int id, const CanvasMatrix& cm, Vec2 size, Color c,
                       float alpha) -> DrawCall& {
        DrawCall& k = out.emplace_back();
        k.kind = kind;
        k.id = id;
        float m[6] = {cm.a, cm.b, cm.c, cm.d, cm.e, cm.f};
        std::copy(std::begin(m), std::end(m), std::begin(k.m));
        k.w = size.x;
        k.h = size.y;
        float color[4] = {c.r, c.g, c.b, alpha};
        std::copy(std::begin(color), std::end(color), std::begin(k.color));
        return k;
    };
    const RectTransform& rt = obj.transform();
    Color tint{1, 1, 1, 1};
    // Not being interactable outranks being pressed. A disabled Button component leaves the tint
    // white, and particles below don't take the tint at all.
    if (auto* button = obj.GetComponent<Button>(); button && button->enabled())
        tint = !button->interactable ? kDisabledTint : button->pressed() ? kPressedTint : tint;
    for (auto& component : obj.components()) {
        if (!component->enabled())
            continue;
        if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
            if (particles->particles().empty())
                continue;
            // Only the transform's position counts for particles; its turn and scale do not reach
            // them.
            Vec2 origin = rt.position().xy();
            int id = SpriteId(particles->sprite);
            for (auto& p : particles->particles()) {
                Color c = particles->ColorOf(p);
                if (c.a <= 0)
                    continue;
                // Spin is in degrees per unit of age: 90 at age 2 makes a half turn.
                float turn = p.spin * p.age * kDegToRad;
                float cs = std::cos(turn), sn = std::sin(turn);
                Vec2 at = origin + p.offset;
                Affine m = base * Affine{cs, sn, -sn, cs, at.x, at.y};
                Vec2 size{p.size, p.size};
                // A lower left corner of minus half the size puts the particle's centre at the
                // origin, so it turns about its middle.
                CanvasMatrix cm = MatrixFor(m, size * -0.5f, size, targetHeight);
                DrawCall& k = call(DrawCall::Kind::Image, id, cm, size, c, c.a);
                k.radius = p.size / 2;
                // When the picture arrives its state changes, so this call differs from the one
                // shown and its place is painted again.
                k.version = spriteStates_[static_cast<size_t>(id)];
            }
            continue;
        }
        auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic)
            continue;
        const bool isText = dynamic_cast<const Text*>(graphic) != nullptr;
        const Color c = Multiply(
            isText ? theme_->TextColor(graphic->color) : theme_->ImageColor(graphic->color), tint);
        // DrawAlpha() takes the place of the colour's own alpha: 0.8 under the disabled tint gives
        // 0.4.
        float alpha = graphic->DrawAlpha() * tint.a;
        if (alpha <= 0)
            continue;
        Vec2 size = rt.size();
        // This also keeps the upper bound of the radius clamp below from going negative, which
        // std::clamp does not allow.
        if (size.x <= 0 || size.y <= 0)
            continue;
        CanvasMatrix cm = MatrixFor(base * rt.LocalToWorld(), rt.rectMin(), size, targetHeight);
        if (auto* image = dynamic_cast<const Image*>(graphic)) {
            // A missing picture shows as a rounded rectangle: visible, never in the way.
            float radius = std::clamp(image->cornerRadius, 0.0f, std::min(size.x, size.y) / 2);
            if (!image->sprite.empty() && radius <= 0)
                radius = 0.12f * std::min(size.x, size.y);
            auto kind = image->sprite.empty() ? DrawCall::Kind::Rect : DrawCall::Kind::Image;
            // The theme's own copy of the picture; the page draws the standard one until the
            // theme's sheet is there (web_canvas.js).
            int id = image->sprite.empty() ? 0 : SpriteId(theme_->Picture(image->sprite));
            DrawCall& k = call(kind, id, cm, size, c, alpha);
            k.radius = radius;
            if (kind == DrawCall::Kind::Image)
                k.version = spriteStates_[static_cast<size_t>(id)];
        } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
            if (text->text.empty())
                continue;
            int align = text->alignment == TextAlign::Left    ? 0
                        : text->alignment == TextAlign::Right ? 2
                                                              : 1;
            // Packs three settings into the call's id, which Replay takes apart again.
            // Right-aligned bold text without wrapping is 2 | 4 = 6: 6 & 3 gives 2, bit 2 gives
            // bold, bit 3 no wrap.
            int style = align | (text->bold ? 4 : 0) | (text->wrap ? 8 : 0);
            DrawCall& k = call(DrawCall::Kind::Text, style, cm, size, c, alpha);
            k.size = text->fontSize;
            k.text = text->text;
        } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
            if (!raw->texture)
                continue;
            const Texture& t = *raw->texture;
            // The page gets a bare pointer with these measures, so a buffer shorter than they
            // promise must not be passed on.
            if (t.width() <= 0 || t.height() <= 0 ||
                t.pixels().size() < static_cast<size_t>(t.width()) * t.height() * t.bytesPerPixel())
                continue;
            DrawCall& k =
                call(DrawCall::Kind::Texture, TextureKey(raw->texture), cm, size, c, alpha);
            // The texture's version lets a change of its pixels show as a changed call, even
            // though key and place stay the same.
            k.version = static_cast<double>(t.version());
            k.texture = &t;
        }
    }
}

}  // namespace engine::web

// Called from JavaScript by this exact name, hence the C linkage; EMSCRIPTEN_KEEPALIVE keeps the
// linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_paint_part() {
    if (engine::web::g_staging)
        engine::web::g_staging->PaintStagedPart();
}
