#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/PullRules.h"
#include "tools/levels/GridEdges.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Verifier.h"

namespace {

// Verifying the whole shipped level file, the minimal-move search of every level included:
// what `levels verify` does apart from reading the file. Run with the reference search on one
// thread (how the tool worked before it had the fast search and its threads) and with the
// fast search on one thread and on every core, so one run prints the before and the after;
// each line also says whether the report equals the reference one.
// Arguments: 0 reference / 1 fast search, threads (0: one per core).
void verifyAllLevels(benchmark::State& state) {
    const std::string path = std::string(TANGLOOM_LEVEL_FILE);
    levels::LevelSet set;
    std::string error;
    if (!levels::readLevelFile(path, set, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool fast = state.range(0) == 1;
    const PullRules rules;
    const levels::GridEdges edges(rules);
    const levels::Verifier verifier(
        edges, fast ? levels::SearchKind::Fast : levels::SearchKind::Reference);
    levels::VerifyOptions options;
    options.threads = static_cast<int>(state.range(1));
    levels::VerifyOptions serial;
    serial.threads = 1;
    static const levels::VerifyReport reference =
        levels::Verifier(edges, levels::SearchKind::Reference).verify(set, serial);
    const int threads = options.threads > 0
                            ? options.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double best = 1e9;
    bool same = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const levels::VerifyReport report = verifier.verify(set, options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(report.valid);
        best = std::min(best, seconds);
        same = same && report == reference;
    }
    std::printf("verified %d levels, %s search, %2d thread%s: %.3f s (best of %lld), report %s\n",
                reference.checked, fast ? "fast     " : "reference", threads,
                threads == 1 ? " " : "s", best, static_cast<long long>(state.iterations()),
                same ? "the same as the reference" : "DIFFERS from the reference");
}
BENCHMARK(verifyAllLevels)
    ->ArgNames({"fast", "threads"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
