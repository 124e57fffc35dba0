#pragma once

#include <cstddef>
#include <thread>
#include <vector>

// Puts fresh memory into the main thread's heap ahead of a burst of allocations there: the
// blocks are taken on the calling thread, and a helper thread writes each of their pages once
// and hands the block back. The kernel's first-touch page faults (a couple of microseconds
// each on a virtual machine, thousands of them while the GL driver starts: its compiler's
// allocations, the first texture's storage, the surface's buffers) are then paid on the helper
// while the calling thread is busy loading the driver, and the driver's allocations that follow
// reuse pages that are already there.
//
// Only where the C library's allocator can be told to keep such blocks in its heap (glibc), and
// not under a sanitizer, which replaces the allocator: elsewhere start() does nothing.
class HeapWarmup {
public:
    HeapWarmup() = default;
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // Whether start() does anything in this build.
    static bool available();

    // Takes `bytes` from the calling thread's heap and starts the helper; nothing while it runs.
    // Changes the allocator's settings first: call it before other threads allocate.
    void start(std::size_t bytes);
    // Waits for the helper: every block is back in the heap, its pages written.
    void wait();

private:
    std::vector<void*> blocks_;  // taken by start(); the helper's alone until wait()
    std::thread helper_;         // running from start() until wait()
    void* fence_ = nullptr;      // a block taken after them, so that they stay inside the heap
};
