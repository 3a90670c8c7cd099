// Turns the engine's interface into the quads of one frame: pictures, text, textures, particles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Engine;
class Theme;
class GameObject;
class Image;
class ParticleSystem;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace engine::sdl {

class DisplayList;
class FlatTextures;
class Pictures;
struct Picture;
class TextCache;

// Walks the interface in drawing order and fills the display list. Every widget goes through its
// full transform, so turns, pivots, mirrored and uneven scales all show as the layout says.
// One text as the last collected frame drew it: the size it showed at (its font size times the
// shrink that fitted it into its rectangle, in the text's own units) and whether it had to shrink.
struct DrawnText {
    const Text* text = nullptr;
    float shownSize = 0;
    bool shrunk = false;
};

class Painter {
  public:
    Painter(SDL_Renderer* renderer, Pictures& pictures, TextCache& texts, FlatTextures& flats,
            DisplayList& list);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Fills the list for a target of target pixels that shows the whole screen of screen pixels
    // (stretched when the sizes differ).
    void Collect(const Engine& engine, int screenW, int screenH, int targetW, int targetH);
    // Every text the last collected frame drew, in drawing order.
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    // True when the last collected frame held a particle effect that is still playing.
    bool particlesPlaying() const { return particlesPlaying_; }
    // Textures uploaded for raw images so far.
    int texturesCreated() const { return created_; }
    // Drawing on the CPU (the software renderer): turned copies are costly there, so particles
    // are drawn upright at whole-pixel sizes.
    void SetSoftware(bool software) { software_ = software; }

  private:
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool rgb = false;
    };

    bool Visit(GameObject& obj);
    void DrawImage(const Image& image, const Affine& m, Color tint);
    void DrawText(const Text& text, const Affine& m, Color tint);
    void DrawRaw(const RawImage& raw, const Affine& m, Color tint);
    void DrawParticles(const ParticleSystem& system);
    // One quad of local rectangle (x0, y0)-(x1, y1), y up, showing texels (s0, t0) at its top
    // left to (s1, t1) at its bottom right.
    void Emit(const void* id, int sub, SDL_Texture* texture, uint64_t content, int texW, int texH,
              const Affine& m, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
              float t1, Color tint, float opaqueInset = -1);
    // A texture on a rectangle, its borders keeping their size (border: left, bottom, right, top
    // in local units, showing that many texels of the texture's edges; all 0 to stretch it
    // whole). Drawn from a copy at the size it shows unless it already is that size. flipRows:
    // the texture's rows run from the bottom up. opaqueInset: texels in from the edges beyond
    // which the texture is opaque (-1: nowhere).
    // What a quad is drawn from: a texture at hand, or a picture whose pixels are loaded only
    // when they are needed; identity names it for the kept copies.
    struct Source {
        const void* identity;
        SDL_Texture* texture;
        const Picture* picture;
    };
    SDL_Texture* Resolve(const Source& source);
    void Fitted(const void* id, const Source& source, uint64_t content, int texW, int texH,
                const Affine& m, float x0, float y0, float x1, float y1, const float border[4],
                const float texels[4], Color tint, bool flipRows = false, float opaqueInset = -1);
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    TextCache& texts_;
    FlatTextures& flats_;
    DisplayList& list_;
    Affine worldToTarget_;
    const Theme* theme_ = nullptr;  // the engine's, while a frame is collected
    int targetW_ = 0, targetH_ = 0;
    bool particlesPlaying_ = false;
    bool software_ = false;
    int created_ = 0;
    std::map<const Texture*, Uploaded> uploaded_;
    std::vector<DrawnText> drawnTexts_;
};

}  // namespace engine::sdl
