/*
 * Turns the text of a theme table into lookup lists and answers drawing queries from them. Read
 * loads the bytes and hands them to Parse, which fills a fresh Theme line by line and sorts the
 * pictures once all lines are in. Colours are matched by a packed 24-bit key without alpha, so one
 * entry serves a colour at every opacity. A lookup that finds nothing gives back what it was asked
 * for, which is how a default Theme leaves everything unchanged.
 */
#include "platform/theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/read_file.h"

namespace engine {

namespace {

// Dropping '\r' as well lets tables with Windows line endings parse the same. The result is a view
// into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "#rrggbb" as a colour; false for anything else.
bool ParseHex(std::string_view text, Color& out) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned value = 0;
    for (char ch : text.substr(1)) {
        int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "2b" gives 2, then 2 * 16 + 11 = 43.
        // Six digits fill 24 bits, so this cannot overflow.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    out = Color::Hex(value);
    return true;
}

// The words of a line, split at spaces.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = Trim(s);
        if (s.empty())
            return out;
        // After the trim the first character is no blank, so end is at least 1 and each round
        // shortens s.
        size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos)
            return out;
        s.remove_prefix(end);
    }
}

}  // namespace

// Clamps each channel to 0..1 and rounds it to a byte, so tiny float differences still give the
// same key. For example (1, 0.5, 0) gives 255, 128 and 0, packed as 0xff8000.
uint32_t Theme::Key(Color c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
    };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Color Theme::Map(const Colours& table, Color c) {
    if (table.empty())
        return c;
    const uint32_t key = Key(c);
    for (const auto& [from, to] : table)
        if (from == key)
            return {to.r, to.g, to.b, c.a};
    return c;
}

void Theme::Put(Colours& table, Color from, Color to) {
    const uint32_t key = Key(from);
    // Replacing the entry keeps keys unique, so when a table repeats a colour its last line wins.
    for (auto& entry : table)
        if (entry.first == key) {
            entry.second = to;
            return;
        }
    table.emplace_back(key, to);
}

// Searches texts_ itself because Map returns c on a miss, which would look the same as a colour
// mapped to itself. A text match is final and is not mapped again through the image colours.
Color Theme::TextColor(Color c) const {
    if (!texts_.empty()) {
        const uint32_t key = Key(c);
        for (const auto& [from, to] : texts_)
            if (from == key)
                return {to.r, to.g, to.b, c.a};
    }
    return ImageColor(c);
}

// The reference returned points into this theme or is the argument itself, so both must outlive
// its use.
const std::string& Theme::Picture(const std::string& sprite) const {
    if (pictures_.empty())
        return sprite;
    // The binary search relies on the order Parse leaves in pictures_.
    auto it = std::lower_bound(
        pictures_.begin(), pictures_.end(), sprite,
        [](const auto& entry, const std::string& name) { return entry.first < name; });
    return it != pictures_.end() && it->first == sprite ? it->second : sprite;
}

std::optional<Theme> Theme::Read(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = ReadFileBytes(file, &why);
    if (!text) {
        Log::Error("Theme: " + file.string() + " cannot be read: " + why);
        return std::nullopt;
    }
    return Parse(*text, file.string());
}

std::optional<Theme> Theme::Parse(std::string_view text, const std::string& source) {
    Theme theme;
    // Clears the default name so that a table without a name line can be detected after the loop.
    theme.name_.clear();
    std::string folder;
    std::vector<std::string> pictures;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so error lines give the number an
        // editor shows.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        auto bad = [&](const char* why) {
            Log::Error("Theme: " + source + " line " + std::to_string(number) + ": " + why +
                       ", skipped");
        };
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            bad("no '='");
            continue;
        }
        std::vector<std::string_view> left = Words(line.substr(0, eq));
        std::string_view right = Trim(line.substr(eq + 1));
        if (left.size() == 2 && (left[0] == "colour" || left[0] == "text")) {
            Color from, to;
            if (!ParseHex(left[1], from) || !ParseHex(right, to)) {
                bad("a colour is not #rrggbb");
                continue;
            }
            Put(left[0] == "text" ? theme.texts_ : theme.colours_, from, to);
        } else if (left.size() == 1 && left[0] == "name" && !right.empty()) {
            // An empty name does not reach this branch; it ends up reported as an unknown setting.
            theme.name_ = std::string(right);
        } else if (left.size() == 1 && left[0] == "folder") {
            folder = std::string(right);
            if (folder.empty() || folder.find("..") != std::string::npos ||
                folder.find_first_of("/\\") != std::string::npos) {
                bad("the folder is not a plain name");
                // With the folder cleared, the pictures are left out below unless a later line
                // gives a usable one.
                folder.clear();
            }
        } else if (left.size() == 1 && left[0] == "pictures") {
            // Only collected here, since the folder line may come after this one; several pictures
            // lines add up.
            for (std::string_view word : Words(right))
                pictures.emplace_back(word);
        } else {
            bad("unknown setting");
        }
    }
    if (theme.name_.empty()) {
        Log::Error("Theme: " + source + " names no theme");
        return std::nullopt;
    }
    if (!pictures.empty() && folder.empty())
        Log::Error("Theme: " + source + " lists pictures without a folder; they are left out");
    else
        for (const std::string& picture : pictures)
            theme.pictures_.emplace_back(picture, folder + "/" + picture);
    std::sort(theme.pictures_.begin(), theme.pictures_.end());
    // Every path shares one folder, so a picture listed twice gives equal pairs, which the sort
    // has put side by side for unique to drop.
    theme.pictures_.erase(std::unique(theme.pictures_.begin(), theme.pictures_.end()),
                          theme.pictures_.end());
    return theme;
}

}  // namespace engine
