/*
 * Answers pulls from two tables filled once by the constructor: the points inside each segment,
 * and whether any two segments cross or overlap. A segment is an ordered pair of point numbers, so
 * both directions have their own entries. applyPull runs check first, and only an accepted pull
 * goes on to copy the kept lines, add the new ones through appendPieces, cut a line that runs
 * through the target, and derive the mirrors.
 */
#include "core/PullRules.h"

#include <bit>
#include <cassert>

#include "core/Geometry.h"

PullRules::PullRules(const std::array<Point2f, kPointCount>& positions)
    : positions_(positions),
      inside_(kPairs, 0),
      relations_(static_cast<std::size_t>(kPairs) * kPairs, 0) {
    for (int a = 0; a < kPointCount; ++a) {
        for (int b = 0; b < kPointCount; ++b) {
            std::uint32_t mask = 0;
            for (int p = 0; p < kPointCount; ++p) {
                if (ifOnLine(positions_[a], positions_[b], positions_[p], false)) {
                    mask |= std::uint32_t{1} << p;
                }
            }
            inside_[a * kPointCount + b] = mask;
        }
    }
    // Both predicates give the same answer with the two segments swapped (the crossing
    // parameters trade places exactly, the shared points are the same set), so each unordered
    // pair of segments is evaluated once.
    for (int ab = 0; ab < kPairs; ++ab) {
        // A pair index holds both ends: 53 is point 2 (53 / 25) to point 3 (53 % 25).
        const Point2f a = positions_[ab / kPointCount];
        const Point2f b = positions_[ab % kPointCount];
        for (int cd = ab; cd < kPairs; ++cd) {
            const Point2f c = positions_[cd / kPointCount];
            const Point2f d = positions_[cd % kPointCount];
            std::uint8_t bits = 0;
            if (ifLine_XiangJiao(a, b, c, d)) {
                bits |= kCross;
            }
            if (ifLine_ChongDie(a, b, c, d)) {
                bits |= kOverlap;
            }
            relations_[static_cast<std::size_t>(ab) * kPairs + cd] = bits;
            // The second write fills the swapped order. Without it a lookup with the larger pair
            // first would read 0, which check takes as no contact.
            relations_[static_cast<std::size_t>(cd) * kPairs + ab] = bits;
        }
    }
}

PullRules::PullRules(const BoardGrid& grid) : PullRules(grid.positions()) {}

PullVerdict PullRules::check(const PullRequest& request) const {
    const auto& lines = request.lines;
    // The index is tested before it is used on the lines, and the target before it reaches the
    // tables, whose lookups require board points.
    if (request.lineIndex < 0 || request.lineIndex >= static_cast<int>(lines.size())) {
        return PullVerdict::BadLineIndex;
    }
    const int p = request.target;
    if (!isBoardPoint(p)) {
        return PullVerdict::BadTarget;
    }
    const LineNumber pulled = lines[request.lineIndex];
    if (p == pulled.num1 || p == pulled.num2) {
        return PullVerdict::TargetIsOwnEnd;
    }
    const int a = pulled.num1;
    const int b = pulled.num2;
    // The two new segments run from the target to each end, as the board builds them.
    if (overlaps(p, a, p, b)) {
        return PullVerdict::Blocked;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The pulled line disappears with the move, so it cannot block it. It is skipped by index,
        // so another entry with the same ends would still be tested.
        if (static_cast<int>(i) == request.lineIndex) {
            continue;
        }
        const int c = lines[i].num1;
        const int d = lines[i].num2;
        if (relation(p, a, c, d) != 0 || relation(p, b, c, d) != 0) {
            return PullVerdict::Blocked;
        }
    }
    return PullVerdict::Accepted;
}

void PullRules::appendPieces(int from, int to, std::uint32_t candidates,
                             std::vector<LineNumber>& out) const {
    std::uint32_t cuts = pointsInside(from, to) & candidates;
    if (cuts == 0) {
        out.push_back({from, to});
        return;
    }
    // Numbers grow along any grid line, so walking the bits in number order walks the line.
    int at = from;
    // With cuts at 1 and 3, going from 0 to 4 gives (0, 1), (1, 3), (3, 4). Going from 4 to 0
    // takes the highest bit first and gives (4, 3), (3, 1), (1, 0).
    if (from < to) {
        while (cuts != 0) {
            const int n = std::countr_zero(cuts);
            cuts &= cuts - 1;
            out.push_back({at, n});
            at = n;
        }
    } else {
        while (cuts != 0) {
            const int n = 31 - std::countl_zero(cuts);
            cuts &= ~(std::uint32_t{1} << n);
            out.push_back({at, n});
            at = n;
        }
    }
    out.push_back({at, to});
}

bool PullRules::applyPull(const PullRequest& request, PullResult& out) const {
    // Empty input is exempt because its data pointer and that of an unused vector may both be null
    // and so compare equal.
    assert(request.lines.empty() || (request.lines.data() != out.lines.data() &&
                                     request.lines.data() != out.mirrorLines.data()));
    out.verdict = check(request);
    out.lines.clear();
    out.mirrorLines.clear();
    out.keptCount = 0;
    out.splitIndex = -1;
    if (out.verdict != PullVerdict::Accepted) {
        return false;
    }
    const auto& lines = request.lines;
    const int pulledIndex = request.lineIndex;
    const int a = lines[pulledIndex].num1;
    const int b = lines[pulledIndex].num2;
    const int p = request.target;
    out.moveNum1 = a;
    out.moveNum2 = b;
    out.movePoint = p;

    // The cutting points are the ends of the active lines once the pull is made.
    std::uint32_t ends =
        (std::uint32_t{1} << a) | (std::uint32_t{1} << b) | (std::uint32_t{1} << p);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<int>(i) != pulledIndex) {
            out.lines.push_back(lines[i]);
            ends |= (std::uint32_t{1} << lines[i].num1) | (std::uint32_t{1} << lines[i].num2);
        }
    }
    const int kept = static_cast<int>(out.lines.size());
    // Both flags are needed before anything is appended, since a cut in the first segment moves it
    // behind the second.
    const bool cutFirst = (pointsInside(a, p) & ends) != 0;
    const bool cutSecond = (pointsInside(b, p) & ends) != 0;
    // A cut line's pieces go to the end of the list, after the line that stays whole.
    if (cutFirst && cutSecond) {
        appendPieces(b, p, ends, out.lines);
        appendPieces(a, p, ends, out.lines);
    } else if (cutSecond) {
        out.lines.push_back({a, p});
        appendPieces(b, p, ends, out.lines);
    } else if (cutFirst) {
        out.lines.push_back({b, p});
        appendPieces(a, p, ends, out.lines);
    } else {
        out.lines.push_back({a, p});
        out.lines.push_back({b, p});
    }

    out.keptCount = kept;
    int split = -1;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        // Later matches overwrite earlier ones, so the last line through the target is the one
        // cut.
        if ((pointsInside(out.lines[i].num1, out.lines[i].num2) >> p) & 1u) {
            split = static_cast<int>(i);
        }
    }
    if (split >= 0) {
        // Copied by value because the erase below shifts the elements. A line (3, 9) cut at 6
        // becomes (3, 6) and (9, 6), both ending at the target.
        const LineNumber cut = out.lines[split];
        out.lines.erase(out.lines.begin() + split);
        out.lines.push_back({cut.num1, p});
        out.lines.push_back({cut.num2, p});
        if (split < kept) {
            out.keptCount = kept - 1;
            out.splitIndex = split < pulledIndex ? split : split + 1;
        } else {
            // A new line never has its own end inside it; kept for completeness of the rule.
            out.keptCount = kept;
        }
    }

    // Mirrors come last, so that they follow the final list, including the pieces of a line cut at
    // the target.
    if (request.mode == 2) {
        out.mirrorLines.reserve(out.lines.size());
        for (const LineNumber& l : out.lines) {
            out.mirrorLines.push_back({mirrorPoint(l.num1), mirrorPoint(l.num2)});
        }
    }
    return true;
}

// Drops the returned bool, so the caller reads the outcome from the verdict. Each call starts with
// fresh vectors and gains nothing from earlier capacity.
PullResult PullRules::applyPull(const PullRequest& request) const {
    PullResult out;
    applyPull(request, out);
    return out;
}
