#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

#ifndef __has_feature
#define __has_feature(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr bool kLeakCheckAtExit = true;
#else
constexpr bool kLeakCheckAtExit = false;
#endif

constexpr std::uintptr_t kPage = 4096;
// Where glibc before 2.25 put a dynamic TLS block behind a header of this size; the sanitizer
// runtime still takes a block it finds there for one and reads the header.
constexpr std::uintptr_t kOldHeaderSize = 16;

// Loads the library, steers the heap so that this thread's block for its thread-local lands 16
// bytes into a page, touches it, and exits through the leak check.
[[noreturn]] void touchAThreadLocalSixteenBytesIntoAPageAndExit() {
    void* library = dlopen(TANGLOOM_THREAD_LOCAL_LIBRARY, RTLD_NOW);
    auto* slotOf = library
                       ? reinterpret_cast<void** (*)()>(dlsym(library, "tangloomThreadLocalSlot"))
                       : nullptr;
    if (slotOf == nullptr) std::_Exit(2);
    // glibc makes the block with malloc, as large as the slot. Blocks of one size come from
    // consecutive chunks, so stop when the next chunk's block would start at that offset. The
    // blocks stay held in a plain array that outlives the exit handlers, so none is handed out
    // again and none is a leak.
    static void* held[2 * kPage];
    const auto address = [](const void* block) { return reinterpret_cast<std::uintptr_t>(block); };
    std::size_t count = 0;
    held[count++] = std::malloc(sizeof(void*));
    held[count++] = std::malloc(sizeof(void*));
    const std::uintptr_t stride = address(held[1]) - address(held[0]);
    while (count < std::size(held) &&
           (address(held[count - 1]) + stride) % kPage != kOldHeaderSize) {
        held[count++] = std::malloc(sizeof(void*));
    }
    void** slot = slotOf();
    if (address(slot) % kPage != kOldHeaderSize) std::_Exit(3);
    // Only the thread-local points at this block, so the leak check must see into it to pass.
    *slot = std::malloc(64);
    std::exit(0);
}

// A library's thread-local block that happens to sit where an old glibc put its header must not
// take the leak check down at exit: the GL tests pass or fail by where earlier allocations
// left the heap otherwise. Exit status 3 would mean the heap was not steered as planned.
TEST(SanitizedExitTest, AThreadLocalBlockSixteenBytesIntoAPageLeavesTheLeakCheckStanding) {
    if (!kLeakCheckAtExit) GTEST_SKIP() << "only the sanitized build checks for leaks at exit";
    // A fresh process: a fork of this one would carry the other tests' threads' locks.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(touchAThreadLocalSixteenBytesIntoAPageAndExit(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
