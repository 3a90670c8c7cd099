// Pictures by name for the desktop renderer: PNG files of the art folder, loaded once and kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Borders of a picture that keep their size when it is stretched (nine-slice), in the picture's
// pixels; `units` is the size of one such pixel in the drawn rectangle's local units.
struct Slice {
    float left = 0, bottom = 0, right = 0, top = 0;
    float units = 1;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Picture {
    std::string name;
    bool exists = false;  // false: no file of that name
    int width = 0, height = 0;
    // Pixels from each edge beyond which the picture is wholly opaque (0: all of it); -1 when
    // no such middle exists. Nothing drawn beneath that middle can show.
    int opaqueInset = -1;
    Slice slice;

  private:
    friend class Pictures;
    mutable SDL_Texture* texture_ = nullptr;  // the pixels, while loaded
    mutable int64_t lastUsed_ = 0;
    bool measured_ = false;  // width, height and opaqueInset read from the file
};

// Loads art/<name>.png on first use. A name without a file is remembered as missing and logged
// once, so a wrong name costs one line, not one a frame. The pixels stay loaded while they are in
// use; with a budget, pictures no frame asked for are let go, least recently asked for first,
// once the loaded ones pass it (software drawing keeps copies at the sizes shown and needs an
// original to make a new one: a piece that grows or shrinks needs its picture for every frame of
// that, and again at the next move, so those stay). Also owns the white disc that rounded
// rectangles are drawn with.
class Pictures {
  public:
    // artDir holds the PNG files and slices.txt (optional: which pictures are nine-sliced).
    // readable: textures the CPU can read (ReadableTexture), for drawing them itself.
    Pictures(SDL_Renderer* renderer, std::filesystem::path artDir, bool readable = false);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture of that name: its size, borders and opacity (exists is false without a file).
    const Picture& Get(std::string_view name);
    // Its pixels as a texture, loaded again if they were let go; null when it has no file.
    SDL_Texture* Texture(const Picture& picture);
    // Bytes of decoded pixels to keep at most beyond the pictures asked for in the current frame
    // (negative, the default: no limit; everything loaded stays).
    void SetBudget(long bytes) { budget_ = bytes; }
    // The budget of the game's window under software drawing: the pictures its merges keep
    // making copies from (the pieces, 144 KB each, their glow and puff and the stars, 256 KB
    // each, the drop previews); the rest of the 53 pictures (6.4 MB decoded) are needed only now
    // and then.
    static constexpr long kBudgetBytes = 3L << 20;
    // Ends a frame: keeps the loaded pictures within the budget.
    void EndFrame();
    // Bytes of picture pixels loaded now, bytes let go so far, and files decoded so far.
    long loadedBytes() const { return loadedBytes_; }
    long releasedBytes() const { return released_; }
    int decoded() const { return decoded_; }
    // A white disc with soft edges; its four quarters are the corners of a rounded rectangle.
    SDL_Texture* disc() const { return disc_; }
    int discSize() const { return kDiscSize; }
    // Textures made so far (pictures and plain ones), for checks that steady frames make none.
    int texturesCreated() const { return created_; }

  private:
    static constexpr int kDiscSize = 64;
    void LoadSlices();
    void MakeDisc();
    // Decodes the file; false (logged once) when it cannot be read.
    // Decodes the picture's file into its texture; false with the reason in why.
    bool Load(const Picture& picture, std::string* why = nullptr);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    // Looked up by name for every drawn picture each frame: hashed, and by string_view.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
    std::map<std::string, Slice, std::less<>> slices_;
    SDL_Texture* disc_ = nullptr;
    int created_ = 0;
    int64_t frame_ = 1;
    long loadedBytes_ = 0;
    long released_ = 0;
    long budget_ = -1;
    int decoded_ = 0;
    std::vector<Picture*> unused_;  // scratch
    bool readable_ = false;
};

}  // namespace engine::sdl
