#include "engine/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::Heap {

void SetUpForWindow() {
#if defined(__GLIBC__)
    // Pictures and sound buffers are large and short-lived. After the first is freed
    // glibc would raise its threshold for handing such blocks straight back to the
    // system, and the memory of every later one would stay with the process; a fixed
    // threshold keeps giving it back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Arenas stay one per thread: four at most held 2 MB less, but the first frame's
    // pictures, drawn on workers side by side, then waited on each other's allocations.
#endif
}

void GiveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::size_t InUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

}  // namespace Engine::Heap
