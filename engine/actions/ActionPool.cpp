#include "engine/actions/ActionPool.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define TL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define TL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define TL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace engine::action_pool {
namespace {

constexpr std::size_t kGrain = 16;       // block sizes are multiples of this (malloc's alignment)
constexpr std::size_t kLargest = 512;    // larger requests go to the heap each time
constexpr std::size_t kSlabBlocks = 32;  // blocks a size's list grows by when it runs dry

struct FreeBlock {
    FreeBlock* next;  // the next kept block of the same size
};

struct Pool {
    std::mutex mutex;                          // actions may end on any thread
    FreeBlock* kept[kLargest / kGrain + 1]{};  // kept blocks by size class
};

// Never destroyed: actions held by other statics end after any destructor order would allow.
Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

std::size_t sizeClass(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain;
}

// Puts a block on its size's list; the caller holds the lock.
void keep(Pool& p, std::size_t size, void* block) {
    p.kept[size] = ::new (block) FreeBlock{p.kept[size]};
    // A use of an ended action is still caught by the address sanitizer: the kept block is
    // poisoned until it is handed out again, all but the link the leak checker follows.
    TL_POISON(static_cast<char*>(block) + sizeof(FreeBlock), size * kGrain - sizeof(FreeBlock));
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) {
        return ::operator new(bytes);
    }
    const std::size_t size = sizeClass(bytes);
    const std::size_t blockBytes = size * kGrain;
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    if (p.kept[size] == nullptr) {
        // A size first needed, or all its blocks in use: a slab of them at once, so that the
        // first scene full of actions does not allocate for each.
        const std::size_t slabBytes = blockBytes * kSlabBlocks;
        auto* slab = static_cast<char*>(::operator new(slabBytes));
        for (std::size_t i = kSlabBlocks; i-- > 0;) {
            keep(p, size, slab + i * blockBytes);
        }
    }
    FreeBlock* block = p.kept[size];
    TL_UNPOISON(block, blockBytes);
    p.kept[size] = block->next;
    return block;
}

void deallocate(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    keep(p, sizeClass(bytes), block);
}

}  // namespace engine::action_pool
