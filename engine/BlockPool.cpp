// Size classes of 64 bytes up to 4 KB; bigger blocks go straight to the heap. The lists
// only grow to the most blocks of a class ever alive at once.
#include "engine/BlockPool.h"

#include <array>

namespace Engine::BlockPool {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KB

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    bool open = true;  // false once destroyed at thread exit: later frees go to the heap
    ~Lists() {
        open = false;
        for (std::size_t c = 0; c < kClasses; ++c)
            for (FreeBlock* b = heads[c]; b;) {
                FreeBlock* next = b->next;
                ::operator delete(b);  // unsized: clang leaves sized delete off by default
                b = next;
            }
    }
};

Lists& TheLists() {
    thread_local Lists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Lists& lists = TheLists();
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator delete(block);
    Lists& lists = TheLists();
    if (!lists.open) return ::operator delete(block);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
}

}  // namespace Engine::BlockPool
