// The store given any file as its database (and, for some inputs, any file as its journal):
// opening never crashes nor throws, and a value whose Save() returned true is there when the
// store is opened again.
//
// Byte 0 chooses: when odd, bytes 1 and 2 give the length of the database file and the bytes
// after it form its write-ahead journal ("-wal"); otherwise all bytes after byte 0 are the file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, on a memory file system when there is one: the store syncs
// every save, and the fuzzer saves thousands of times a second.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("tessaly-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(dir, ec);
        return dir;
    }();
    return folder;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_store: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        fs::remove_all(entry.path(), ec);
    const fs::path file = Folder() / "prefs.sqlite3";
    if (size > 0 && (data[0] & 1) && size >= 3) {
        size_t length = std::min<size_t>(size - 3, static_cast<size_t>(data[1] << 8 | data[2]));
        Write(file, data + 3, length);
        fs::path wal = file;
        wal += "-wal";
        Write(wal, data + 3 + length, size - 3 - length);
    } else if (size > 0) {
        Write(file, data + 1, size - 1);
    }

    bool saved = false;
    {
        engine::Prefs prefs(file);
        // Whatever the file held, reading gives values or defaults.
        (void)prefs.GetInt("TopScore");
        (void)prefs.GetString("userlanguage", "English");
        prefs.SetInt("TopScore", 123456);
        prefs.SetString("userlanguage", "Deutsch");
        saved = prefs.Save();
    }
    if (saved) {
        engine::Prefs again(file);
        if (again.GetInt("TopScore") != 123456 || again.GetString("userlanguage") != "Deutsch")
            Fail("a saved value was not there when the store was opened again");
    }
    return 0;
}
