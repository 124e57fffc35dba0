// The heap warm-up: what it wrote ahead is back in the calling thread's heap, so that the
// allocations the GL driver's start makes there next find their pages already in place.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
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

TEST_P(HeapWarmupTest, AllocationsAfterItFaultNoFreshPages) {
    if (!HeapWarmup::available()) GTEST_SKIP() << "no heap warm-up in this build";
    const AllocationAfterWarmup& c = GetParam();
    const std::size_t bytes = c.piece * c.pieces;
    {
        HeapWarmup warmup;
        warmup.start(2 * bytes);
        warmup.wait();
    }
    std::vector<unsigned char*> taken;
    const long before = pageFaultsOfThisThread();
    for (std::size_t i = 0; i < c.pieces; ++i) {
        auto* block = static_cast<unsigned char*>(std::malloc(c.piece));
        ASSERT_NE(block, nullptr);
        for (std::size_t at = 0; at < c.piece; at += 4096) block[at] = 1;
        taken.push_back(block);
    }
    const long faults = pageFaultsOfThisThread() - before;
    for (unsigned char* block : taken) std::free(block);
    // Writing fresh memory would fault once a page: bytes / 4096 of them.
    EXPECT_LT(faults, static_cast<long>(bytes / 4096 / 16)) << c.what;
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
