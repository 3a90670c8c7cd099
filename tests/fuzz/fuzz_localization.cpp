// The localization data reader: any bytes as a language's text file. Reading never crashes; what
// it keeps is sound (well-formed keys, non-empty UTF-8 texts, the line of each key), every problem
// names the file and its line, and the interface, in that language, never shows an empty label.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "flow/text_keys.h"
#include "platform/log.h"
#include "platform/sim/local_localization.h"
#include "platform/sim/string_table.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_localization: %s\n", what.c_str());
    std::abort();
}

bool WellFormedKey(std::string_view key) {
    if (key.empty())
        return false;
    for (char ch : key)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'))
            return false;
    return true;
}

// A folder with the real English texts, to which each input is added as French.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path dir =
            fs::temp_directory_path() / ("tessaly-fuzz-texts-" + std::to_string(::getpid()));
        fs::create_directories(dir, ec);
        const char* source = std::getenv("TESSALY_SOURCE_DIR");
        fs::path english = fs::path(source ? source : TESSALY_SOURCE_DIR) / "data/i18n/English.txt";
        fs::copy_file(english, dir / "English.txt", fs::copy_options::overwrite_existing, ec);
        if (ec)
            Fail("cannot copy " + english.string() + ": " + ec.message());
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view contents(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    engine::StringTable table = engine::ParseStringTable(contents, "French.txt", problems);
    for (const auto& [key, text] : table.texts) {
        if (!WellFormedKey(key))
            Fail("kept an ill-formed key \"" + key + "\"");
        if (text.empty() || !engine::IsValidUtf8(text))
            Fail("kept an empty or ill-formed text for \"" + key + "\"");
        if (!table.lines.count(key))
            Fail("no line for the key \"" + key + "\"");
    }
    if (!engine::IsValidUtf8(table.nativeName))
        Fail("kept an ill-formed native name");
    for (const std::string& p : problems)
        if (p.rfind("French.txt:", 0) != 0)
            Fail("a problem that names no file: " + p);

    {
        std::ofstream out(Folder() / "French.txt", std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    engine::LocalizationOptions options;
    options.dir = Folder();
    options.requiredKeys.assign(Velmora::Tessaly::TextKeys::All.begin(),
                                Velmora::Tessaly::TextKeys::All.end());
    engine::LocalLocalization texts(options);
    texts.ChangeLanguage("French");
    for (std::string_view key : Velmora::Tessaly::TextKeys::All)
        if (texts.GetText(key).empty())
            Fail("the label of " + std::string(key) + " is empty in " + texts.CurrentLanguage());
    return 0;
}
