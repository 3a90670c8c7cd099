#include "app/sim/heap_use.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESSALY_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALY_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(TESSALY_HEAP_FROM_SANITIZER)
// The sanitizer runtime's own call (GCC ships no header for it).
extern "C" std::size_t
__sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sqlite3.h>

namespace tessaly_app::sim {

std::size_t StoreHeapInUse() {
    return static_cast<std::size_t>(sqlite3_memory_used());
}

std::size_t HeapInUse() {
#if defined(TESSALY_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in use, and the mapped large ones
#else
    return 0;
#endif
}

}  // namespace tessaly_app::sim
