// The text files of the local localization service: one UTF-8 file per language.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One language's texts. Lines of the file (see docs/i18n.md):
//   # a comment              blank lines and comments are skipped
//   key = text               the key, an equals sign, the text (spaces around both are trimmed)
//   @native = Français       the language's own name, for the language buttons
// Texts know the escapes \n (line break), \t and \\.
struct StringTable {
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> lines;  // where each key was read
    std::string nativeName;
};

// Reads a table from the contents of a file. Each malformed line is skipped and reported as one
// message "<fileName>:<line>: <problem>" (a line without "=", an empty or ill-formed key, an empty
// text, an unknown escape, a repeated key, bytes that are not UTF-8).
StringTable ParseStringTable(std::string_view contents, std::string_view fileName,
                             std::vector<std::string>& problems);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace engine
