#include "host/desktop/HeapWarmup.h"

#include <cstdlib>
#include <system_error>

#ifndef __has_feature
#define __has_feature(x) 0
#endif
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && \
    !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer) &&                 \
    !__has_feature(memory_sanitizer)
#define TANGLOOM_HEAP_WARMUP 1
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

#ifdef TANGLOOM_HEAP_WARMUP
// Small enough for the heap once the thresholds below are set, large enough to take few calls.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// The largest block the heap serves: a 1536 x 2048 background decoded, with room.
constexpr int kLargestHeapBlock = 16 << 20;

// glibc serves large requests with a mapping of their own, returned to the system when freed:
// the written pages would be lost again. It raises that limit by itself once a large block has
// come and gone (the launch's first decoded background, 12 MB, takes it to that size, and the
// limit for a heap's free top to twice that); the same values are set here from the start, so
// that the blocks, and the driver's surface and texture storage after them, live in the heap.
// Once per process: a later host in the same process (the tests make several) finds other
// threads running, and the settings are the same anyway.
void keepLargeBlocksInHeap() {
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
        mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
        return true;
    }();
    (void)set;
}
#endif

}  // namespace

HeapWarmup::~HeapWarmup() {
    wait();
}

bool HeapWarmup::available() {
#ifdef TANGLOOM_HEAP_WARMUP
    return true;
#else
    return false;
#endif
}

void HeapWarmup::start(std::size_t bytes) {
#ifdef TANGLOOM_HEAP_WARMUP
    if (helper_.joinable() || !blocks_.empty()) return;
    keepLargeBlocksInHeap();
    // Taken here: a block belongs to the heap of the thread that asked for it, and it is this
    // thread's heap that is to be warm.
    for (std::size_t taken = 0; taken < bytes; taken += kBlockBytes) {
        void* block = std::malloc(kBlockBytes);
        if (block == nullptr) break;
        blocks_.push_back(block);
    }
    // Held above the blocks until wait(): freed, they would otherwise join the heap's free top
    // and, beyond the limit above, go straight back to the system.
    fence_ = std::malloc(64);
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
    try {
        helper_ = std::thread([this, step] {
            for (void*& block : blocks_) {
                auto* bytes = static_cast<volatile unsigned char*>(block);
                for (std::size_t at = 0; at < kBlockBytes; at += step) bytes[at] = 0;
                // Back at once, so the calling thread can use it while the rest is written.
                std::free(block);
                block = nullptr;
            }
        });
    } catch (const std::system_error&) {
        // No thread: the blocks go back unwritten, as if nothing had been done.
        for (void* block : blocks_) std::free(block);
        blocks_.clear();
    }
#else
    (void)bytes;
#endif
}

void HeapWarmup::wait() {
    if (helper_.joinable()) helper_.join();
    blocks_.clear();
    std::free(fence_);
    fence_ = nullptr;
}
