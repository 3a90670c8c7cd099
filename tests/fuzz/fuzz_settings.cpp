// The settings reader: any bytes as data/settings.json. Reading never throws or crashes; a file
// that gives no values says so in exactly one line naming the file (asking for a key then adds
// none), and every line names it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_settings: %s\n", what.c_str());
    std::abort();
}

const std::filesystem::path& File() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tessaly-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::LogCapture log;
    engine::Settings settings;
    try {
        settings = engine::Settings::Load(File());
    } catch (const std::exception& e) {
        Fail(std::string("reading threw: ") + e.what());
    }
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find(File().string()) == std::string::npos)
            Fail("a line that names no file: " + line.text);
    const bool any =
        settings.Has(engine::setting::kAppStoreId) || settings.Has(engine::setting::kMakerWebPage);
    const bool whole = log.Contains("is not valid JSON") || log.Contains("cannot be read") ||
                       log.Contains("must hold one JSON object");
    if (whole && (any || log.Lines().size() != 1))
        Fail("a file that gives no values said so in " + std::to_string(log.Lines().size()) +
             " lines");
    return 0;
}
