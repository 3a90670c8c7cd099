/*
 * Loads one string table per language file and answers text lookups from the current language,
 * then the fallback, then with the key itself. A language is either in unread_, known only by its
 * path, or in tables_, parsed; Read moves it from the first to the second, or drops it when its
 * file yields no texts. The constructor fills both maps and checks the keys of the parsed tables,
 * and SwitchTo calls Read before it changes current_. Bad lines go through Problem and do not stop
 * the sound ones from being used.
 */
#include "platform/sim/local_localization.h"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/read_file.h"

namespace engine {

LocalLocalization::LocalLocalization(LocalizationOptions options) : options_(std::move(options)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.dir, ec)) {
        Problem("Texts: folder " + options_.dir.string() + " not found; labels show their keys");
    } else {
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::directory_iterator(options_.dir, ec))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
        // Only regular files of a sane size: a FIFO would hold the start up, a device never end.
        std::sort(files.begin(), files.end());
        // Filtered before a file's contents are read, so a rejected one reaches neither tables_
        // nor unread_ and its language is not listed by Languages.
        std::erase_if(files, [this](const std::filesystem::path& f) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(f, error)) {
                Problem("Texts: " + f.string() +
                        " is not a regular file; the language is left out");
                return true;
            }
            if (std::filesystem::file_size(f, error) > kMaxTextFileBytes) {
                Problem("Texts: " + f.string() + " is larger than " +
                        std::to_string(kMaxTextFileBytes) + " bytes; the language is left out");
                return true;
            }
            return false;
        });
        std::sort(files.begin(), files.end());  // the same order of lines on every machine
        for (auto& f : files)
            if (options_.readAllAtStart || f.stem() == options_.fallback)
                LoadFile(f);
            else
                unread_[f.stem().string()] = f;
    }
    if (!tables_.count(options_.fallback) && std::filesystem::is_directory(options_.dir, ec))
        Problem("Texts: " + (options_.dir / (options_.fallback + ".txt")).string() +
                " is missing; texts that other languages lack show their keys");
    // Gathered after the loading loop, because the fallback's keys count only once its table is in
    // tables_.
    auto required = RequiredKeys();
    for (auto& [language, table] : tables_)
        CheckKeys(language, table, required);
    // Without a fallback table the first language by name is shown: with only French and German
    // loaded, French. When nothing is loaded, current_ still names the fallback and GetText
    // returns keys.
    if (tables_.count(options_.fallback) || tables_.empty())
        current_ = options_.fallback;
    else
        current_ = tables_.begin()->first;
}

void LocalLocalization::Problem(std::string text) {
    Log::Error(text);
    problems_.push_back(std::move(text));
}

// tables_ gains its entry only on the last line, after the checks, so a caller learns of a failure
// by looking the language up there.
void LocalLocalization::LoadFile(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> contents = ReadFileBytes(file, &why, kMaxTextFileBytes);
    if (!contents || contents->empty()) {
        // An unreadable file and an empty one both mean the language has no texts.
        Problem("Texts: " + file.string() +
                (contents ? ": cannot be read or is empty" : ": cannot be read (" + why + ")"));
        return;
    }
    std::vector<std::string> lines;
    StringTable table = ParseStringTable(*contents, file.string(), lines);
    for (auto& l : lines)
        Problem("Texts: " + l);
    if (table.texts.empty()) {
        Problem("Texts: " + file.string() + ": no texts; the language is left out");
        return;
    }
    tables_[file.stem().string()] = std::move(table);
}

// The union of two sources, without repeats: option keys play and quit with fallback keys play and
// shop give play, quit and shop. If the fallback has no table, only the option keys remain.
std::set<std::string, std::less<>> LocalLocalization::RequiredKeys() const {
    std::set<std::string, std::less<>> required(options_.requiredKeys.begin(),
                                                options_.requiredKeys.end());
    auto fallback = tables_.find(options_.fallback);
    if (fallback != tables_.end())
        for (auto& [key, text] : fallback->second.texts)
            required.insert(key);
    return required;
}

void LocalLocalization::CheckKeys(const std::string& language, const StringTable& table,
                                  const std::set<std::string, std::less<>>& required) {
    std::string file = (options_.dir / (language + ".txt")).string();
    std::string missing;
    int count = 0;
    for (auto& key : required)
        if (!table.texts.count(key)) {
            missing += (count++ ? ", " : "") + key;
        }
    if (count)
        Problem("Texts: " + file + ": " + std::to_string(count) + " missing key" +
                (count > 1 ? "s" : "") + " (" +
                (language == options_.fallback ? "keys shown" : options_.fallback + " used") +
                "): " + missing);
    // With nothing required there is no list to judge by, and every key in the file would be
    // called unknown.
    if (required.empty())
        return;
    for (auto& [key, line] : table.lines)
        if (!required.count(key))
            Problem("Texts: " + file + ":" + std::to_string(line) + ": unknown key " + key);
}

bool LocalLocalization::Read(std::string_view language) {
    auto file = unread_.find(language);
    if (file != unread_.end()) {
        // The path is copied because erase invalidates the iterator. Erasing before the load means
        // a file that fails is not tried again, and HasLanguage turns false for its language.
        std::filesystem::path path = file->second;
        unread_.erase(file);
        LoadFile(path);
        if (auto table = tables_.find(language); table != tables_.end())
            CheckKeys(table->first, table->second, RequiredKeys());
    }
    return tables_.find(language) != tables_.end();
}

std::vector<std::string> LocalLocalization::Languages() const {
    std::vector<std::string> out;
    for (auto& [name, table] : tables_)
        out.push_back(name);
    for (auto& [name, file] : unread_)
        out.push_back(name);
    // Each map is sorted but the two are joined end to end, so the whole needs sorting. No name
    // comes twice, since Read takes a language out of unread_ before loading it.
    std::sort(out.begin(), out.end());
    return out;
}

bool LocalLocalization::HasLanguage(std::string_view name) const {
    return tables_.find(name) != tables_.end() || unread_.find(name) != unread_.end();
}

std::string LocalLocalization::NativeName(std::string_view language) const {
    if (auto file = unread_.find(language); file != unread_.end()) {
        // Only the "@native" line of a file not read yet, parsed as the whole file would be.
        std::optional<std::string> contents =
            ReadFileBytes(file->second, nullptr, kMaxTextFileBytes);
        std::string_view rest = contents ? std::string_view(*contents) : std::string_view();
        // A UTF-8 byte order mark would otherwise hide an "@native" on the first line, as the test
        // below looks at the first character after blanks.
        if (rest.substr(0, 3) == "\xEF\xBB\xBF")
            rest.remove_prefix(3);
        while (!rest.empty()) {
            // Without a newline find gives npos, which min cuts to the length left. For ab,
            // newline, cd the first pass takes 2 characters and drops 3; the second takes 2 and
            // drops 2, because remove_prefix must not pass the end.
            size_t end = std::min(rest.find('\n'), rest.size());
            std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            size_t first = line.find_first_not_of(" \t");
            if (first == std::string_view::npos || line.substr(first, 7) != "@native")
                continue;
            std::vector<std::string> ignored;  // reported when the whole file is read
            std::string name = ParseStringTable(line, "", ignored).nativeName;
            return name.empty() ? std::string(language) : name;
        }
        return std::string(language);
    }
    auto it = tables_.find(language);
    if (it == tables_.end() || it->second.nativeName.empty())
        return std::string(language);
    return it->second.nativeName;
}

std::string LocalLocalization::GetText(std::string_view key) const {
    // When the current language is the fallback, the same table is searched twice, which changes
    // nothing. A key with an empty text counts as found.
    for (const std::string* language : {&current_, &options_.fallback}) {
        auto table = tables_.find(*language);
        if (table == tables_.end())
            continue;
        auto text = table->second.texts.find(key);
        if (text != table->second.texts.end())
            return text->second;
    }
    // Said once per key: a label asks again on every language change.
    if (!reportedMissing_[std::string(key)]) {
        reportedMissing_[std::string(key)] = true;
        Log::Error("Texts: no language has the key " + std::string(key) + "; showing the key");
    }
    return std::string(key);
}

void LocalLocalization::GoToNextScene() {
    Engine* engine = Engine::CurrentOrNull();
    if (options_.nextScene.empty() || !engine) {
        Log::Info("Localization: no next scene to go to");
        return;
    }
    engine->LoadScene(options_.nextScene);
}

bool LocalLocalization::SwitchTo(std::string_view name) {
    // A failed read returns before current_ changes, so the language on show stays.
    if (!Read(name))
        return false;
    current_ = std::string(name);
    return true;
}

}  // namespace engine
