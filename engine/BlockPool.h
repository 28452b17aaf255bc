// Recycled small blocks for what the frame loop makes and drops all the time: routine
// frames and their shared states. A freed block waits in a list for the next block of
// its size class instead of going back to the heap, so a level that runs allocates
// nothing once its routines have each run once. Each thread keeps lists of its own (a
// world runs on one thread), so worlds on different threads never share one; a block
// freed on another thread than it came from simply joins that thread's lists. The lists
// are not a world's: a routine's frame is allocated from its size alone, before it is
// known which world it will run in, and blocks carry nothing one world could see of another.
#pragma once
#include <cstddef>
#include <new>

namespace Engine::BlockPool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

// For std::allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace Engine::BlockPool
