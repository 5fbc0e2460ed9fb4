#pragma once

#include <cstddef>

namespace fen::platform {

// Makes room at the top of the heap for about `bytes` of allocations and asks the kernel to
// back that room with large pages. Loading a large store touches tens of megabytes of fresh
// memory at once; taken a 4 KiB page at a time, the page faults cost more than the load
// itself on some machines. Blocks of every size then come from the heap, and freed memory up
// to `bytes` stays in it for the next load. Does nothing where the heap is not the C
// library's (a sanitiser's allocator), and nothing changes when the kernel declines.
void ReserveHeapInLargePages(size_t bytes);

}  // namespace fen::platform
