#include "platform/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* error) {
    auto fail = [error](int code) -> std::optional<std::string> {
        if (error)
            *error = code ? std::strerror(code) : "read error";
        return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return fail(EISDIR);
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in)
        return fail(errno);
    std::string bytes;
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0)
        bytes.append(chunk, n);
    if (std::ferror(in.get()))
        return fail(errno);
    return bytes;
}

}  // namespace engine
