/*
 * Turns the text of one language file into a StringTable and collects the problems instead of
 * stopping at the first. ParseStringTable goes line by line and tests encoding, equals sign, key,
 * text and escapes in that order; the first test that fails reports the line and drops it. What
 * passes is either a setting or a key with its text. The maps texts and lines are filled together
 * and hold the same keys.
 */
#include "platform/sim/string_table.h"

#include <cstdint>

namespace engine {

namespace {

// Returns a view into s, not a copy; a text of nothing but spaces and tabs gives an empty view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Plain ASCII ranges, independent of the locale; an accented letter is refused.
bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// Undoes the escapes; false (with the problem) on one that is not known.
bool Unescape(std::string_view raw, std::string& out, std::string& problem) {
    // On failure out may hold the part decoded so far, so it is of use only after true.
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // Has to come before the ++i below, which would otherwise read past the end.
        if (i + 1 == raw.size()) {
            problem = "text ends with a lone \\";
            return false;
        }
        char c = raw[++i];
        switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                problem = std::string("unknown escape \\") + c;
                return false;
        }
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    // The lead byte tells how many continuation bytes follow, and each of those adds 6 bits. C3 A9
    // starts with cp = 3 and ends as (3 << 6) | 0x29 = 0xE9.
    size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<uint8_t>(bytes[i]);
        int extra;
        uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so reaching size means it is cut
        // off.
        if (i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<uint8_t>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes. C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, and is refused.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

StringTable ParseStringTable(std::string_view contents, std::string_view fileName,
                             std::vector<std::string>& problems) {
    StringTable table;
    // A byte order mark left in place would count as part of the first line and spoil its key or
    // its #.
    if (contents.substr(0, 3) == "\xEF\xBB\xBF")
        contents.remove_prefix(3);
    int lineNo = 0;
    // Takes lineNo by reference, so each message carries the line being read at that moment.
    auto report = [&](const std::string& problem) {
        problems.push_back(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + problem);
    };
    size_t pos = 0;
    // With <= even empty contents pass through once. After a final line break there is one more,
    // empty line, and the breaks on end == contents.size() finish the loop.
    while (pos <= contents.size()) {
        size_t end = contents.find('\n', pos);
        if (end == std::string_view::npos)
            end = contents.size();
        std::string_view line = contents.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            if (end == contents.size())
                break;
            continue;
        }
        // Comments have been skipped by now, so their bytes are not checked.
        if (!IsValidUtf8(line)) {
            report("not valid UTF-8");
        } else if (size_t eq = trimmed.find('='); eq == std::string_view::npos) {
            report("no \"=\" between key and text");
        } else {
            // Splits at the first equals sign: "a = b=c" gives the key a and the text "b=c".
            std::string_view key = Trim(trimmed.substr(0, eq));
            // Trimmed before the escapes are undone, so a \n or \t written at either end of the
            // text survives.
            std::string_view raw = Trim(trimmed.substr(eq + 1));
            bool meta = !key.empty() && key.front() == '@';
            std::string_view name = meta ? key.substr(1) : key;
            bool keyOk = !name.empty();
            for (char c : name)
                keyOk = keyOk && IsKeyChar(c);
            std::string text, problem;
            if (!keyOk) {
                report("\"" + std::string(key) + "\" is not a key (letters, digits, _ . -)");
            } else if (raw.empty()) {
                report("the text of " + std::string(key) + " is empty");
            } else if (!Unescape(raw, text, problem)) {
                report(problem + " in the text of " + std::string(key));
            } else if (meta) {
                if (name == "native")
                    table.nativeName = text;
                else
                    report("unknown setting " + std::string(key));
            } else if (auto it = table.lines.find(key); it != table.lines.end()) {
                report("key " + std::string(key) + " repeats line " + std::to_string(it->second) +
                       " (the first text is kept)");
            } else {
                // Only accepted lines get here, so a key whose earlier line was dropped can still
                // be set by a later one.
                table.texts.emplace(std::string(key), std::move(text));
                table.lines.emplace(std::string(key), lineNo);
            }
        }
        if (end == contents.size())
            break;
    }
    return table;
}

}  // namespace engine
