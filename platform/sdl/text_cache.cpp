/*
 * Picks a font for each string by the characters in it, draws the string once into a texture and
 * hands that texture back on later frames. A text request first looks among the kept entries; on a
 * miss the string's script selects a face, which is found on disk, opened at first use and set to
 * the wanted size. Faces are shared and change size in place, so a font is used right after it is
 * fetched. Ending a frame advances the counter that marks entries as in use, and may drop those
 * the frame did not draw.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/log.h"
#include "platform/sdl/readable_textures.h"

namespace engine::sdl {

namespace {

// Reads one code point of UTF-8 at i and moves i past it; malformed bytes read as themselves.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // Plain char may be signed, in which case a lead byte such as 0xE3 would compare as negative
    // and fail every range test below.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the string is read as a single byte, so the loop never
    // reads past the end and still moves forward.
    if (extra && i + extra >= s.size()) {
        ++i;
        return c;
    }
    // The lead byte gives the high bits and each following byte six more: ED 95 9C starts as 0xD,
    // becomes 0x355, then 0xD55C, a hangul syllable.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += 1 + extra;
    return cp;
}

struct FontFile {
    const char* regular;
    const char* bold;
    const char* package;
    const char* family;  // face wanted inside a collection; null for a single-face file
};

// The three CJK scripts share the same files and differ only in the family name, which has to
// equal the name the face itself reports.
FontFile FileFor(Script script) {
    switch (script) {
        case Script::Japanese:
            return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk",
                    "Noto Sans CJK JP"};
        case Script::Korean:
            return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk",
                    "Noto Sans CJK KR"};
        case Script::Chinese:
            return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk",
                    "Noto Sans CJK SC"};
        case Script::Latin:
            break;
    }
    return {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "fonts-dejavu-core", nullptr};
}

// Where Debian puts the two packages' files; tried before any folder is searched.
constexpr const char* kKnownSubdirs[] = {"truetype/dejavu", "opentype/noto"};

}  // namespace

Script ScriptOf(std::string_view utf8) {
    bool han = false, kana = false, hangul = false;
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = NextCodePoint(utf8, i);
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF))
            kana = true;
        else if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
                 (cp >= 0xAC00 && cp <= 0xD7AF))
            hangul = true;
        else if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x4DBF) ||
                 (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                 (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F))
            han = true;
    }
    // Kana is tested first because Japanese text usually mixes it with ideographs: two ideographs
    // followed by U+306E set both han and kana, and must come out Japanese. Hangul outranks
    // ideographs in the same way.
    if (kana)
        return Script::Japanese;
    if (hangul)
        return Script::Korean;
    return han ? Script::Chinese : Script::Latin;
}

std::vector<std::filesystem::path> Fonts::SystemDirs() {
    std::vector<std::filesystem::path> dirs;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        dirs.emplace_back(std::filesystem::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        dirs.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    // The user's own folders come before the shared ones, and Find keeps the first hit within each
    // of its two passes.
    dirs.emplace_back("/usr/local/share/fonts");
    dirs.emplace_back("/usr/share/fonts");
    return dirs;
}

Fonts::Fonts(std::vector<std::filesystem::path> dirs)
    : dirs_(dirs.empty() ? SystemDirs() : std::move(dirs)) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        Log::Error(std::string("The font library did not start: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit shuts the library down.
Fonts::~Fonts() {
    for (auto& [key, face] : faces_)
        if (face.font)
            TTF_CloseFont(face.font);
    if (ttfStarted_)
        TTF_Quit();
}

std::filesystem::path Fonts::Find(const std::string& file) {
    if (auto it = found_.find(file); it != found_.end())
        return it->second;
    std::error_code ec;
    std::filesystem::path hit;
    // The usual subfolders of every folder are tried before any recursive walk, so a file there
    // wins even over a copy nested elsewhere in an earlier folder.
    for (auto& dir : dirs_)
        for (const char* sub : kKnownSubdirs)
            if (hit.empty() && std::filesystem::is_regular_file(dir / sub / file, ec))
                hit = dir / sub / file;
    for (auto& dir : dirs_) {
        if (!hit.empty())
            break;
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        // The error code overloads keep an unreadable folder from throwing; an error while
        // advancing ends the walk of that folder only.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 dir, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == file && it->is_regular_file(ec)) {
                hit = it->path();
                break;
            }
        }
    }
    // A miss is stored too, as an empty path, so the folders are walked at most once per file
    // name; a font installed later is not noticed by this object.
    found_[file] = hit;
    return hit;
}

Fonts::Face& Fonts::Open(Script script, bool bold) {
    Face& face = faces_[{static_cast<int>(script), bold}];
    if (face.tried || !ttfStarted_)
        return face;
    // Set before the work starts, so a face that fails is not searched for or opened again.
    face.tried = true;
    FontFile file = FileFor(script);
    std::filesystem::path path = bold ? Find(file.bold) : std::filesystem::path();
    if (path.empty()) {
        path = Find(file.regular);
        // With no bold file, the regular one is opened as a separate face and thickened by
        // SDL_ttf, leaving the regular face's style alone.
        face.syntheticBold = bold;
    }
    if (path.empty()) {
        // Keyed by file name, so the CJK scripts, which share one file, log its absence once
        // between them.
        if (reported_.insert(file.regular).second) {
            std::string where;
            for (auto& d : dirs_)
                where += (where.empty() ? "" : ", ") + d.string();
            Log::Error(std::string("Font ") + file.regular + " not found in " + where +
                       "; install the package " + file.package);
        }
        return face;
    }
    // A collection holds one face per region; take the one whose family is wanted.
    for (long index = 0; index < 16; ++index) {
        // Opening fails past the last face, which ends the loop early. A file with no wanted
        // family takes index 0 at once.
        TTF_Font* font = TTF_OpenFontIndex(path.string().c_str(), 32, index);
        if (!font)
            break;
        const char* family = TTF_FontFaceFamilyName(font);
        if (!file.family || (family && std::string_view(family) == file.family)) {
            face.font = font;
            break;
        }
        TTF_CloseFont(font);
    }
    // No face bore the wanted family name, so the file's default face serves instead.
    if (!face.font)
        face.font = TTF_OpenFont(path.string().c_str(), 32);
    if (!face.font) {
        Log::Error("Font " + path.string() + " could not be opened: " + TTF_GetError());
        return face;
    }
    face.size = 32;
    if (face.syntheticBold)
        TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    return face;
}

bool Fonts::Has(Script script) {
    // Looks at the face without marking it as tried. Once Open has run, its result decides, so a
    // file that exists but cannot be opened turns the answer to false.
    Face& face = faces_[{static_cast<int>(script), false}];
    if (face.tried || !ttfStarted_)
        return face.font != nullptr;
    // Its file on the disk is enough: a face of the CJK collection, once open, holds a megabyte or
    // more of the font's tables, which only a text in that script should cost.
    if (!Find(FileFor(script).regular).empty())
        return true;
    return Open(script, false).font != nullptr;  // says once which package is missing
}

TTF_Font* Fonts::Get(Script script, bool bold, int pixelSize) {
    Face* face = &Open(script, bold);
    if (!face->font)
        face = &Open(script == Script::Latin ? Script::Chinese : Script::Latin, bold);
    if (!face->font)
        return nullptr;
    // Resizing affects everyone holding this face's pointer. If it fails, the recorded size stays
    // as it was, so the next call tries again.
    if (face->size != pixelSize && TTF_SetFontSize(face->font, pixelSize) == 0)
        face->size = pixelSize;
    return face->font;
}

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures as
// well.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
}

const TextCache::Entry& TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                       int wrapWidth, int align) {
    KeyView view{text, pixelSize, wrapWidth, align, bold};
    // The lookup compares through a view, so a hit copies no string. Stamping the frame is what
    // protects the entry from EndFrame.
    if (auto it = entries_.find(view); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Entry entry;
    entry.lastUsed = frame_;
    entry.serial = ++serial_;
    // SDL_ttf needs a terminated string, which a view does not promise; the copy later becomes the
    // key.
    std::string owned(text);
    TTF_Font* font = owned.empty() ? nullptr : fonts_.Get(ScriptOf(text), bold, pixelSize);
    if (font) {
        // Alignment is a setting of the shared font, so it is set before every drawing rather than
        // relied on from the last one.
        TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, owned.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (surface) {
            entry.texture = readable_ ? ReadableTexture(renderer_, surface)
                                      : SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                ++created_;
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
    }
    bytes_ += BytesOf(entry);
    // Failures and empty strings are stored as well, with a null texture, so they are not
    // attempted every frame. The returned reference survives later insertions, but not the entry's
    // removal by EndFrame.
    return entries_.emplace(Key{std::move(owned), pixelSize, wrapWidth, align, bold}, entry)
        .first->second;
}

void TextCache::EndFrame() {
    ++frame_;
    // Texts that change every frame or every move (a counting score, a growing label) would
    // otherwise pile up: each value is a picture as wide as its box. Past a small budget, the
    // texts no frame drew for longest are let go first.
    if (bytes_ <= kKeepBytes && entries_.size() <= kKeepEntries)
        return;
    std::vector<std::map<Key, Entry, Less>::iterator> unused;
    // The counter has already moved on: if the frame just ended was 7, frame_ is now 8, so entries
    // stamped 7 stay and those stamped 6 or lower may go.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed < frame_ - 1)
            unused.push_back(it);
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : unused) {
        if (bytes_ <= kKeepBytes && entries_.size() <= kKeepEntries)
            break;
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        bytes_ -= BytesOf(it->second);
        released_ += BytesOf(it->second);
        // Erased last, because the byte counts above still read the entry; the other collected
        // iterators stay valid in a std::map.
        entries_.erase(it);
    }
}

long TextCache::BytesOf(const Entry& entry) {
    // Four bytes per pixel, so a 200 by 30 text counts as 24,000. Entries without a texture count
    // as zero and are limited only by kKeepEntries.
    return entry.texture ? static_cast<long>(entry.width) * entry.height * 4 : 0;
}

}  // namespace engine::sdl
