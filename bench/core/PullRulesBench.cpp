/*
 * Times the pull rules on one fixed board: pulls applied through PullRules, the same line and
 * target pairs checked on float positions, one solution check, and the construction of the rules.
 * The first two count a line and target pair as one item, so their throughputs can be compared
 * directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameFunction.h"
#include "core/PullRules.h"
#include "core/SolutionCheck.h"

namespace {

// A mid-game board: a closed figure with spokes, 9 lines.
const std::vector<LineNumber> kLines{{0, 2},   {2, 4},   {4, 14}, {14, 24}, {24, 22},
                                     {22, 20}, {20, 10}, {10, 0}, {7, 17}};

// Built on first use and then shared, so construction is not repeated for each pull; buildRules
// measures that cost by itself.
const PullRules& rules() {
    static const PullRules shipped;
    return shipped;
}

// Every (line, target) pull of the board, the solver's inner loop.
void allPullsOfABoard(benchmark::State& state) {
    PullResult out;
    int accepted = 0;
    for (auto _ : state) {
        for (int i = 0; i < static_cast<int>(kLines.size()); ++i) {
            for (int p = 0; p < kPointCount; ++p) {
                accepted += rules().applyPull({1, kLines, i, p}, out) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(out.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLines.size()) * kPointCount);
    // accepted adds up over all iterations, so the division gives the accepted pulls of a single
    // pass over the board.
    state.counters["accepted per board"] =
        static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(allPullsOfABoard);

// The same legality questions answered on float positions, as the board asks them.
void allChecksOnPositions(benchmark::State& state) {
    const auto& pos = rules().positions();
    std::vector<LinePoint> segments;
    for (const LineNumber& l : kLines) {
        segments.push_back({pos[l.num1], pos[l.num2]});
    }
    for (auto _ : state) {
        for (int i = 0; i < static_cast<int>(kLines.size()); ++i) {
            for (int p = 0; p < kPointCount; ++p) {
                // The two segments a pull would create, from target p to each end of line i.
                const LinePoint l1{pos[p], pos[kLines[i].num1]};
                const LinePoint l2{pos[p], pos[kLines[i].num2]};
                benchmark::DoNotOptimize(GameFunction::checkLineRight(l1, l2, segments, i));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLines.size()) * kPointCount);
}
BENCHMARK(allChecksOnPositions);

void solutionCheck(benchmark::State& state) {
    // The check and the scratch vector are made outside the loop, so the timing covers isSolved()
    // alone.
    const SolutionCheck check(1, 3, {{0, 4}, {4, 24}, {24, 20}, {20, 0}, {7, 17}});
    std::vector<LineNumber> scratch;
    for (auto _ : state) {
        benchmark::DoNotOptimize(check.isSolved(kLines, {}, scratch));
    }
}
BENCHMARK(solutionCheck);

void buildRules(benchmark::State& state) {
    for (auto _ : state) {
        // A new object in each iteration; handing its data to DoNotOptimize keeps the compiler
        // from dropping the construction.
        PullRules built;
        benchmark::DoNotOptimize(built.positions().data());
    }
}
BENCHMARK(buildRules)->Unit(benchmark::kMillisecond);

}  // namespace
