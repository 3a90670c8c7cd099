// The localization service of the desktop game, the simulator and tests: string tables read
// from data/i18n/<Language>.txt (docs/i18n.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/localization.h"
#include "platform/sim/string_table.h"

namespace engine {

struct LocalizationOptions {
    // The folder of the text files; usually AssetDir() / "i18n".
    std::filesystem::path dir;
    // The language every missing text falls back to, and the one shown first.
    std::string fallback = "English";
    // Keys every file must have (the game's key table); the fallback's own keys are required too.
    std::vector<std::string> requiredKeys;
    // The scene GoToNextScene loads; empty for none.
    std::string nextScene;
    // False: the constructor reads only the fallback's file, and each other language's file
    // (with its problems) when the language is first switched to, so that a page's start parses
    // one or two languages rather than all. Until then the language counts as having texts when
    // its file is there, and NativeName reads only the file's "@native" line.
    bool readAllAtStart = true;
};

class LocalLocalization final : public Localization {
  public:
    // The largest text file read (a language's texts take a few kilobytes); a larger file, or
    // one that is not a regular file (a FIFO, a device), is left out with one line.
    static constexpr std::uintmax_t kMaxTextFileBytes = 1u << 20;

    // Reads every text file of options.dir at once (the fallback's alone unless
    // options.readAllAtStart). Each problem (a malformed line, missing or unknown keys, an
    // unreadable file, a missing fallback) is written as one error line naming the file (and
    // line) and kept in problems(); whatever is sound is still used.
    explicit LocalLocalization(LocalizationOptions options);

    std::vector<std::string> Languages() const override;
    bool HasLanguage(std::string_view name) const override;
    const std::string& CurrentLanguage() const override { return current_; }
    std::string NativeName(std::string_view language) const override;
    std::string GetText(std::string_view key) const override;
    void GoToNextScene() override;

    // The problems of the files read so far.
    const std::vector<std::string>& problems() const { return problems_; }
    const LocalizationOptions& options() const { return options_; }

  protected:
    bool SwitchTo(std::string_view name) override;

  private:
    void LoadFile(const std::filesystem::path& file);
    // Reads the language's file if it is not read yet; true when the language has texts.
    bool Read(std::string_view language);
    std::set<std::string, std::less<>> RequiredKeys() const;
    void CheckKeys(const std::string& language, const StringTable& table,
                   const std::set<std::string, std::less<>>& required);
    void Problem(std::string text);

    LocalizationOptions options_;
    std::map<std::string, StringTable, std::less<>> tables_;
    std::map<std::string, std::filesystem::path, std::less<>> unread_;
    std::string current_;
    std::vector<std::string> problems_;
    mutable std::map<std::string, bool, std::less<>> reportedMissing_;
};

}  // namespace engine
