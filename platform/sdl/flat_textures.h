// Pictures made at the exact pixel size they are drawn at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Scaled and nine-sliced pictures, drawn once into a texture of the size they show and kept
// while in use. Every later copy is then pixel for pixel: it looks the same whether the frame is
// drawn whole or only in part (a scaled copy cut by a clip rectangle samples differently), and a
// picture shown at one size costs one plain copy a frame.
//
// What is kept has a budget in bytes of pixels: at the end of a frame, copies that frame did not
// draw are dropped, least recently drawn first, until the rest fits in it. Copies the frame drew
// always stay (they are on screen), so the cache holds the larger of the budget and what one
// frame shows.
class FlatTextures {
  public:
    // The budget of the game's window (540 x 960): a little more than what a frame of play
    // shows at once (the backdrop at the window's size, 2 MB, the board, 0.9 MB, the tiles, the
    // pieces and controls at rest). The sizes a growing or shrinking piece passes through are
    // made again at the next move rather than kept.
    static constexpr long kBudgetBytes = 3L << 20;
    // readable: the results are copied into textures the CPU can read (ReadableCopyOfTarget).
    explicit FlatTextures(SDL_Renderer* renderer, bool readable = false, long budget = kBudgetBytes)
        : renderer_(renderer), budget_(budget), readable_(readable) {}
    ~FlatTextures();
    FlatTextures(const FlatTextures&) = delete;
    FlatTextures& operator=(const FlatTextures&) = delete;

    struct Request {
        const void* source = nullptr;  // what the picture is made from (a stable identity)
        uint64_t content = 0;  // the source's pixels, when they change under the same identity
        int sourceW = 1, sourceH = 1;
        int width = 1, height = 1;  // pixels of the result
        int border[4] = {};         // left, bottom, right, top borders in pixels of the result
        int texels[4] = {};         // the same borders in texels of the source
        float opaqueInset = -1;     // the source's opaque middle (texels), as on Picture
    };
    struct Flat {
        SDL_Texture* texture = nullptr;  // null: could not be made
        uint64_t serial = 0;             // unique to this texture
        float opaqueInset = -1;          // its opaque middle, in its own pixels
    };
    // The picture at the asked size when it is kept (null otherwise); it counts as used.
    const Flat* Find(const Request& request);
    // Makes the picture at the asked size from source's pixels and keeps it.
    Flat Make(const Request& request, SDL_Texture* source);
    // Ends a frame: keeps the copies within the budget (above).
    void EndFrame();
    int texturesCreated() const { return created_; }
    // Bytes of copies dropped so far.
    long releasedBytes() const { return released_; }
    size_t size() const { return kept_.size(); }
    // Bytes of the kept copies' pixels.
    long bytes() const { return bytes_; }

  private:
    using Key = std::tuple<const void*, uint64_t, int, int, int, int, int, int, int, int, int, int>;
    struct Kept {
        Flat flat;
        int64_t lastUsed = 0;
        long bytes = 0;
    };
    static Key KeyOf(const Request& q);
    Flat Draw(const Request& request, SDL_Texture* source);

    SDL_Renderer* renderer_;
    // Looked up for every sized picture each frame.
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, Kept, KeyHash> kept_;
    std::vector<std::unordered_map<Key, Kept, KeyHash>::iterator> unused_;  // scratch
    int64_t frame_ = 0;
    long bytes_ = 0;
    long budget_;
    long released_ = 0;
    uint64_t serial_ = 0;
    int created_ = 0;
    bool readable_ = false;
};

}  // namespace engine::sdl
