#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/PullRules.h"
#include "tools/levels/GridEdges.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Verifier.h"

namespace {

// Verifying the whole shipped level file, the minimal-move search of every level included:
// what `levels verify` does apart from reading the file.
void verifyAllLevels(benchmark::State& state) {
    const std::string path = std::string(TANGLOOM_LEVEL_FILE);
    levels::LevelSet set;
    std::string error;
    if (!levels::readLevelFile(path, set, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const PullRules rules;
    const levels::GridEdges edges(rules);
    const levels::Verifier verifier(edges);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const levels::VerifyReport report = verifier.verify(set);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(report.valid);
        std::printf("verified %d levels (%d valid) in %.3f s\n", report.checked, report.valid,
                    seconds);
    }
}
BENCHMARK(verifyAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
