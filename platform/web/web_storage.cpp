/*
 * Wraps the page's localStorage so that failures come back as return values: the JavaScript bodies
 * catch what the browser throws. Reading, writing and removing first ask StorageReadable and do
 * nothing when it says no. Keys and values cross as pointer and length, since a string_view need
 * not end in a zero byte.
 */
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine::web {

namespace {

// clang-format off
EM_JS(int, tw_storage_readable, (), {
    try {
        // Merely touching window.localStorage can throw where the browser blocks site data, so
        // even this test sits inside the try.
        return window.localStorage && typeof window.localStorage.length === "number" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Returns a malloc'd copy of the item, or 0 when it is missing or cannot be read.
// clang-format off
EM_JS(char*, tw_storage_get, (const char* key, int keyLength), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key, keyLength));
        // Only a missing item is null; a stored empty string yields a one-byte buffer and reaches
        // the caller as an empty value.
        if (value === null)
            return 0;
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, tw_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        // setItem throws when the quota is used up, which becomes 0 here.
        window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, tw_storage_remove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyLength));
    } catch (e) {
    }
});
// clang-format on

}  // namespace

bool StorageReadable() {
    // Asked once per page load; later calls reuse the first answer.
    static const bool readable = tw_storage_readable() != 0;
    return readable;
}

std::optional<std::string> StorageGet(std::string_view key) {
    if (!StorageReadable())
        return std::nullopt;
    char* raw = tw_storage_get(key.data(), static_cast<int>(key.size()));
    if (!raw)
        return std::nullopt;
    std::string value(raw);
    std::free(raw);
    return value;
}

bool StorageSet(std::string_view key, std::string_view value) {
    if (!StorageReadable())
        return false;
    return tw_storage_set(key.data(), static_cast<int>(key.size()), value.data(),
                          static_cast<int>(value.size())) != 0;
}

void StorageRemove(std::string_view key) {
    if (StorageReadable())
        tw_storage_remove(key.data(), static_cast<int>(key.size()));
}

}  // namespace engine::web
