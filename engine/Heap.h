// The process's heap as the C library keeps it: what the program holds in it, and
// handing back to the system what it has freed. glibc keeps freed memory for reuse,
// per thread arena; a window that draws its pictures on workers frees megabytes at
// start-up and at every scene change that would otherwise stay resident.
#pragma once
#include <cstddef>

namespace Engine::Heap {

// Allocator settings for a process with a window, made before any thread starts.
void SetUpForWindow();
// Returns the free memory of every arena to the system (about 1 ms after start-up).
void GiveBack();
// Bytes the program holds in the heap, in blocks of any size (0 where the C library
// does not say).
std::size_t InUse();

}  // namespace Engine::Heap
