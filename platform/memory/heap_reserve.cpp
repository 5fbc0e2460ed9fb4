#include "platform/memory/heap_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace fen::platform {

namespace {

constexpr uintptr_t LargePage = uintptr_t{2} << 20;
// The C library's own top padding, restored once the room is made.
constexpr int DefaultTopPad = 128 * 1024;
// The largest mapping threshold the C library takes.
constexpr int LargestMapThreshold = 32 << 20;

}  // namespace

void ReserveHeapInLargePages(size_t bytes) {
    if (bytes < LargePage || bytes > size_t{1} << 30) return;
    const int size = static_cast<int>(bytes);
    // Blocks above the mapping threshold would get their own mapping in small pages.
    mallopt(M_MMAP_THRESHOLD, size < LargestMapThreshold ? size : LargestMapThreshold);
    mallopt(M_TRIM_THRESHOLD, size);
    // The next growth of the heap takes the whole room at once, so that it is one range.
    mallopt(M_TOP_PAD, size);
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    // Volatile: the compiler may drop a block that is freed unused, and with it the growth.
    void* volatile probe = std::malloc(LargePage);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    std::free(probe);
    mallopt(M_TOP_PAD, DefaultTopPad);
    // Only whole large pages inside the new range; the heap may not have grown at all.
    const uintptr_t first = (start + LargePage - 1) & ~(LargePage - 1);
    const uintptr_t last = end & ~(LargePage - 1);
    if (last <= first) return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace fen::platform
