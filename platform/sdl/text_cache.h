// Text for the desktop renderer: system fonts chosen per string, and a cache of drawn lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace engine::sdl {

enum class Script { Latin, Japanese, Korean, Chinese };

// The script a string needs a font for: any kana makes it Japanese, any hangul Korean, other
// CJK ideographs Chinese; everything else (Latin, Greek, Cyrillic...) is Latin.
Script ScriptOf(std::string_view utf8);

// The system's fonts: DejaVu Sans (fonts-dejavu-core) for Latin, Greek and Cyrillic, Noto Sans
// CJK (fonts-noto-cjk) for Chinese, Japanese and Korean. Files are looked up by name on the font
// folders and opened on first use; a missing file is logged once, naming the package that
// provides it, and its strings fall back to the other font when that one is there.
class Fonts {
  public:
    // dirs: folders searched (recursively) for the font files; empty means the system's.
    explicit Fonts(std::vector<std::filesystem::path> dirs = {});
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font for the script at a pixel size (bold when asked and available), or null when no
    // font file can serve it.
    TTF_Font* Get(Script script, bool bold, int pixelSize);
    // True when the script's own font is there (not only the other one to fall back on): its
    // file is found (it is opened only when a text needs it), or it was opened.
    bool Has(Script script);
    // The folders searched when none are given.
    static std::vector<std::filesystem::path> SystemDirs();

  private:
    struct Face {
        bool tried = false;
        TTF_Font* font = nullptr;
        bool syntheticBold = false;
        int size = 0;
    };
    Face& Open(Script script, bool bold);
    std::filesystem::path Find(const std::string& file);

    std::vector<std::filesystem::path> dirs_;
    std::map<std::pair<int, bool>, Face> faces_;
    std::map<std::string, std::filesystem::path> found_;
    std::set<std::string> reported_;  // missing files already logged
    bool ttfStarted_ = false;
};

// Lines of text drawn once into textures (white, so that any colour tints them) and kept while
// they are in use: a steady frame makes no texture and allocates nothing. Keyed by the string,
// pixel size, boldness, wrap width and alignment; the font follows from the string.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (empty, or no font)
        int width = 0, height = 0;
        uint64_t serial = 0;  // unique to this drawing of the text
        int64_t lastUsed = 0;
    };

    // readable: textures the CPU can read (ReadableTexture), for drawing them itself.
    TextCache(SDL_Renderer* renderer, Fonts& fonts, bool readable = false)
        : renderer_(renderer), fonts_(fonts), readable_(readable) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The drawn text; wrapWidth 0 breaks lines only at line breaks. align: -1 left, 0 centre,
    // 1 right (of wrapped lines).
    const Entry& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);
    // Ends a frame: once the cache holds more than kKeepBytes of pixels or kKeepEntries texts,
    // texts that frame did not draw are dropped, the longest undrawn first, until it is back
    // within both. The texts a frame draws always stay (they are on screen).
    void EndFrame();
    int texturesCreated() const { return created_; }
    size_t size() const { return entries_.size(); }
    // Bytes of the kept texts' pixels, and bytes let go so far.
    long bytes() const { return bytes_; }
    long releasedBytes() const { return released_; }
    // The budget: about twice the texts a frame of play shows (labels, buttons, the score);
    // a panel's wrapped text, the largest, is about 0.1 MB.
    static constexpr long kKeepBytes = 512L << 10;
    static constexpr size_t kKeepEntries = 256;

  private:
    struct Key {
        std::string text;
        int size, wrap, align;
        bool bold;
    };
    struct KeyView {
        std::string_view text;
        int size, wrap, align;
        bool bold;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple(a.size, a.bold, a.wrap, a.align, std::string_view(a.text)) <
                   std::tuple(b.size, b.bold, b.wrap, b.align, std::string_view(b.text));
        }
    };

    static long BytesOf(const Entry& entry);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::map<Key, Entry, Less> entries_;
    long bytes_ = 0;
    long released_ = 0;
    int64_t frame_ = 0;
    int created_ = 0;
    uint64_t serial_ = 0;
    bool readable_ = false;
};

}  // namespace engine::sdl
