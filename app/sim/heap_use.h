// How much of the heap the program holds, for the soak's reading of memory over many games.
#pragma once

#include <cstddef>

namespace tessaly_app::sim {

// Bytes of heap allocated and not yet freed, as the allocator in use counts them (the
// sanitizer's under AddressSanitizer, which leaves out its own bookkeeping and the freed blocks
// it holds back; glibc's otherwise). 0 where neither can tell.
std::size_t HeapInUse();
// The part of it SQLite holds (its page caches, which grow with the store's file up to their
// configured size, and its statements); 0 when SQLite keeps no count.
std::size_t StoreHeapInUse();

}  // namespace tessaly_app::sim
