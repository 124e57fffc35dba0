#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "core/BoardPoints.h"
#include "core/BoardRecords.h"
#include "core/PullRules.h"

namespace levels {

// A drawing as the set of its elementary edges: the segments between two board points with no
// board point strictly between them. Two line lists draw the same figure exactly when their
// edge sets are equal, however the lines are split or joined, which makes the set a fast
// stand-in for the merged figure inside searches (the answer is always confirmed by the
// solution check itself).
struct EdgeSet {
    std::array<std::uint64_t, 4> bits{};  // bit e of the 256 = elementary edge number e

    friend bool operator==(const EdgeSet&, const EdgeSet&) = default;
    EdgeSet& operator|=(const EdgeSet& o) {
        for (int i = 0; i < 4; ++i) bits[i] |= o.bits[i];
        return *this;
    }
    friend EdgeSet operator|(EdgeSet a, const EdgeSet& b) { return a |= b; }
    bool empty() const { return (bits[0] | bits[1] | bits[2] | bits[3]) == 0; }
    // Is every edge of this set also in `o`?
    bool subsetOf(const EdgeSet& o) const {
        for (int i = 0; i < 4; ++i) {
            if ((bits[i] & ~o.bits[i]) != 0) return false;
        }
        return true;
    }
    int count() const {
        int n = 0;
        for (const auto b : bits) n += std::popcount(b);
        return n;
    }
    bool has(int e) const { return ((bits[e >> 6] >> (e & 63)) & 1) != 0; }
    void add(int e) { bits[e >> 6] |= std::uint64_t{1} << (e & 63); }
};

// Bit n of a point mask is board point n.
using PointMask = std::uint32_t;
inline constexpr PointMask pointBit(int n) {
    return PointMask{1} << n;
}

// The elementary edges of the board and the edge set of every line, computed from the core's
// own "strictly inside" table, so a line's edges are the pieces the board would cut it into if
// every point on it ended a line.
class GridEdges {
public:
    explicit GridEdges(const PullRules& rules);

    const PullRules& rules() const { return rules_; }
    int edgeCount() const { return static_cast<int>(ends_.size()); }
    LineNumber edgeEnds(int e) const { return ends_[e]; }

    // The edges of line a-b (empty for a == b).
    const EdgeSet& lineEdges(int a, int b) const { return lines_[a * kPointCount + b]; }
    EdgeSet figure(std::span<const LineNumber> lines) const;
    // The copy mode's mirror image of a set.
    EdgeSet mirror(const EdgeSet& s) const;
    // Every point touched by an edge of the set.
    PointMask pointsOf(const EdgeSet& s) const;
    // How many edges of the set meet at point v.
    int arms(const EdgeSet& s, int v) const;
    // Points where a stroke of the figure starts or stops: some edge at v has no edge continuing
    // it straight through v. A line list drawing the figure must end a line at each of them.
    PointMask strokeEnds(const EdgeSet& s) const;
    // Points where the figure is more than one straight stroke passing through (corners, ends,
    // crossings): where a set of lines that never cross each other must end a line.
    PointMask junctions(const EdgeSet& s) const;
    // The figure cut into lines at the given points: each line runs straight between two of
    // them (or a stroke end) with none strictly inside. `cuts` must hold every junction.
    std::vector<LineNumber> pieces(const EdgeSet& s, PointMask cuts) const;
    // The edge continuing edge `e` straight through its end v, or -1.
    int straightOn(int e, int v) const;

private:
    const PullRules& rules_;                        // the core's tables the edges come from
    std::vector<LineNumber> ends_;                  // ends of each edge, smaller number first
    std::vector<EdgeSet> lines_;                    // [a * 25 + b]: edges of line a-b
    std::array<std::vector<int>, kPointCount> at_;  // edges meeting at each point
    std::vector<int> mirrorOf_;                     // mirror edge of each edge
};

}  // namespace levels
