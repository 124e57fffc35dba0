/*
 * Prepares what the searches prune with: point masks, the cleanness of a start, and per-figure
 * tables computed once before the search begins. The cleanness result feeds searchGoals, where it
 * decides how many points count as required.
 */
#include "tools/levels/SearchGoals.h"

#include <algorithm>
#include <bit>

namespace levels {

PointMask mirrorMask(PointMask m) {
    PointMask out = 0;
    // Each step clears the lowest set bit, so a mask with bits 2 and 4 visits point 2, then 4, and
    // an empty mask gives 0.
    for (; m != 0; m &= m - 1) out |= pointBit(mirrorPoint(std::countr_zero(m)));
    return out;
}

PointMask endPoints(std::span<const LineNumber> lines) {
    PointMask m = 0;
    for (const LineNumber& l : lines) m |= pointBit(l.num1) | pointBit(l.num2);
    return m;
}

std::vector<GoalInfo> searchGoals(const GridEdges& edges, const Problem& problem, bool clean) {
    std::vector<GoalInfo> goals;
    for (const auto& g : problem.goals) {
        GoalInfo info;
        info.lines = g;
        info.edges = edges.figure(g);
        info.points = edges.pointsOf(info.edges);
        // Lines of one set never cross, so in normal mode every junction must end a line;
        // a copy line may cross its own mirror and two double-mode sets may cross freely,
        // which leaves only the stroke ends.
        info.required = (problem.mode == 1 && clean) ? edges.junctions(info.edges)
                                                     : edges.strokeEnds(info.edges);
        for (int v = 0; v < kPointCount; ++v) info.arms[v] = edges.arms(info.edges, v);
        info.leaves.resize(kPointCount * kPointCount);
        for (int a = 0; a < kPointCount; ++a) {
            for (int b = 0; b < kPointCount; ++b) {
                info.leaves[a * kPointCount + b] =
                    a != b && !edges.lineEdges(a, b).subsetOf(info.edges);
            }
        }
        goals.push_back(std::move(info));
    }
    return goals;
}

bool cleanSet(const PullRules& rules, std::span<const LineNumber> lines) {
    const PointMask ends = endPoints(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineNumber p = lines[i];
        // The mask holds the ends of the whole list, so a line is also rejected when a later line
        // ends inside it.
        if (p.num1 == p.num2 || (rules.pointsInside(p.num1, p.num2) & ends) != 0) return false;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const LineNumber q = lines[j];
            if (rules.crosses(p.num1, p.num2, q.num1, q.num2) ||
                rules.overlaps(p.num1, p.num2, q.num1, q.num2)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace levels
