// The heap warm-up: what it wrote ahead is back in the calling thread's heap, so that the
// allocations the GL driver's start makes there next find their pages already in place.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/desktop/HeapWarmup.h"

namespace {

long pageFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct AllocationAfterWarmup {
    const char* what;    // what the driver allocates like this
    std::size_t piece;   // bytes per allocation
    std::size_t pieces;  // how many
};

class HeapWarmupTest : public ::testing::TestWithParam<AllocationAfterWarmup> {};

// Page faults of writing `pieces` fresh allocations of `piece` bytes on this thread after a
// warm-up of twice as much.
long faultsAfterWarmup(std::size_t piece, std::size_t pieces) {
    {
        HeapWarmup warmup;
        warmup.start(2 * piece * pieces);
        warmup.wait();
    }
    std::vector<unsigned char*> taken;
    const long before = pageFaultsOfThisThread();
    for (std::size_t i = 0; i < pieces; ++i) {
        auto* block = static_cast<unsigned char*>(std::malloc(piece));
        if (block == nullptr) return -1;
        for (std::size_t at = 0; at < piece; at += 4096) block[at] = 1;
        taken.push_back(block);
    }
    const long faults = pageFaultsOfThisThread() - before;
    for (unsigned char* block : taken) std::free(block);
    return faults;
}

TEST_P(HeapWarmupTest, AllocationsAfterItFaultNoFreshPages) {
    if (!HeapWarmup::available()) GTEST_SKIP() << "no heap warm-up in this build";
    const AllocationAfterWarmup& c = GetParam();
    // In a process of its own, as at start-up: what earlier tests left free in this one's heap
    // would serve the allocations before the warm pages do.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const long faults = faultsAfterWarmup(c.piece, c.pieces);
            // Writing fresh memory would fault once a page: bytes / 4096 of them.
            const long fresh = static_cast<long>(c.piece * c.pieces / 4096);
            std::fprintf(stderr, "%s: %ld page faults, %ld fresh pages written\n", c.what, faults,
                         fresh);
            std::_Exit(faults >= 0 && faults < fresh / 16 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Driver, HeapWarmupTest,
    ::testing::Values(AllocationAfterWarmup{"compiler nodes", 256, 16384},
                      AllocationAfterWarmup{"a surface's buffers", std::size_t{8} << 20, 2},
                      AllocationAfterWarmup{"a texture's storage", std::size_t{6} << 20, 1}),
    [](const ::testing::TestParamInfo<AllocationAfterWarmup>& info) {
        return std::to_string(info.index);
    });

}  // namespace
