/*
 * Breaks the board into its shortest edges, between points with no other point inside, so that
 * drawings can be compared and cut as sets of edges. The constructor builds the tables once: the
 * edges at each point, the edges under each line and each edge's mirror image. The other methods
 * only read them. figure turns lines into edges, and pieces turns edges back into lines, usually
 * with the cuts that junctions finds.
 */
#include "tools/levels/GridEdges.h"

#include <algorithm>
#include <cassert>

namespace levels {

GridEdges::GridEdges(const PullRules& rules) : rules_(rules), lines_(kPointCount * kPointCount) {
    std::vector<int> id(kPointCount * kPointCount, -1);
    for (int a = 0; a < kPointCount; ++a) {
        for (int b = a + 1; b < kPointCount; ++b) {
            if (rules.pointsInside(a, b) != 0) continue;
            id[a * kPointCount + b] = id[b * kPointCount + a] = static_cast<int>(ends_.size());
            at_[a].push_back(static_cast<int>(ends_.size()));
            at_[b].push_back(static_cast<int>(ends_.size()));
            ends_.push_back({a, b});
        }
    }
    assert(ends_.size() <= 256);
    const auto& pos = rules.positions();
    for (int a = 0; a < kPointCount; ++a) {
        for (int b = 0; b < kPointCount; ++b) {
            if (a == b) continue;
            std::vector<int> chain;
            for (int p = 0; p < kPointCount; ++p) {
                if ((rules.pointsInside(a, b) & pointBit(p)) != 0) chain.push_back(p);
            }
            // Sorted by distance from a, neighbours in the chain have no point between them, so
            // each pair is a known edge. A line with p and then q inside becomes the edges a-p,
            // p-q and q-b.
            std::sort(chain.begin(), chain.end(),
                      [&](int p, int q) { return dist(pos[a], pos[p]) < dist(pos[a], pos[q]); });
            chain.insert(chain.begin(), a);
            chain.push_back(b);
            EdgeSet& s = lines_[a * kPointCount + b];
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                const int e = id[chain[i] * kPointCount + chain[i + 1]];
                assert(e >= 0);
                s.add(e);
            }
        }
    }
    mirrorOf_.resize(ends_.size());
    for (std::size_t e = 0; e < ends_.size(); ++e) {
        const int m = id[mirrorPoint(ends_[e].num1) * kPointCount + mirrorPoint(ends_[e].num2)];
        assert(m >= 0);
        mirrorOf_[e] = m;
    }
}

EdgeSet GridEdges::figure(std::span<const LineNumber> lines) const {
    EdgeSet s;
    for (const LineNumber& l : lines) s |= lineEdges(l.num1, l.num2);
    return s;
}

EdgeSet GridEdges::mirror(const EdgeSet& s) const {
    EdgeSet m;
    for (int e = 0; e < edgeCount(); ++e) {
        if (s.has(e)) m.add(mirrorOf_[e]);
    }
    return m;
}

PointMask GridEdges::pointsOf(const EdgeSet& s) const {
    PointMask m = 0;
    for (int e = 0; e < edgeCount(); ++e) {
        if (s.has(e)) m |= pointBit(ends_[e].num1) | pointBit(ends_[e].num2);
    }
    return m;
}

int GridEdges::arms(const EdgeSet& s, int v) const {
    int n = 0;
    for (const int e : at_[v]) n += s.has(e) ? 1 : 0;
    return n;
}

// Finds the edge that leaves v in the same direction as e arrives, or -1 when there is none. It
// looks at the whole board, so callers test whether the edge belongs to their set.
int GridEdges::straightOn(int e, int v) const {
    const int w = ends_[e].num1 == v ? ends_[e].num2 : ends_[e].num1;
    for (const int f : at_[v]) {
        const int u = ends_[f].num1 == v ? ends_[f].num2 : ends_[f].num1;
        if (f != e && (rules_.pointsInside(w, u) & pointBit(v)) != 0) return f;
    }
    return -1;
}

// A point counts as soon as one edge of s stops there without going straight on, so corners are
// included.
PointMask GridEdges::strokeEnds(const EdgeSet& s) const {
    PointMask m = 0;
    for (int v = 0; v < kPointCount; ++v) {
        for (const int e : at_[v]) {
            if (!s.has(e)) continue;
            const int f = straightOn(e, v);
            if (f < 0 || !s.has(f)) m |= pointBit(v);
        }
    }
    return m;
}

// Where two strokes cross, all four arms go straight on and strokeEnds finds nothing; the count of
// arms adds such points.
PointMask GridEdges::junctions(const EdgeSet& s) const {
    PointMask m = strokeEnds(s);
    for (int v = 0; v < kPointCount; ++v) {
        if (arms(s, v) > 2) m |= pointBit(v);
    }
    return m;
}

// Each edge of s lands in exactly one piece, because used marks it on the way. Edges 1-2 and 2-3
// in a straight line give one piece 1-3, or two if point 2 is a cut.
std::vector<LineNumber> GridEdges::pieces(const EdgeSet& s, PointMask cuts) const {
    std::vector<LineNumber> out;
    EdgeSet used;
    for (int e = 0; e < edgeCount(); ++e) {
        if (!s.has(e) || used.has(e)) continue;
        // Walk both ways along the stroke until a cut point or the stroke's end.
        int ends[2] = {ends_[e].num1, ends_[e].num2};
        used.add(e);
        for (int side = 0; side < 2; ++side) {
            int edge = e;
            int v = ends[side];
            while ((cuts & pointBit(v)) == 0) {
                const int f = straightOn(edge, v);
                if (f < 0 || !s.has(f)) break;
                used.add(f);
                v = ends_[f].num1 == v ? ends_[f].num2 : ends_[f].num1;
                edge = f;
            }
            ends[side] = v;
        }
        out.push_back({std::min(ends[0], ends[1]), std::max(ends[0], ends[1])});
    }
    return out;
}

}  // namespace levels
