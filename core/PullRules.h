#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "core/BoardGrid.h"
#include "core/BoardPoints.h"
#include "core/BoardRecords.h"
#include "core/Point2f.h"

// The one move of the puzzle on pure data: pull line (a, b) of the active set onto point P.
//
// Legal when P is a board point other than a and b, and neither new segment P-a, P-b crosses or
// overlaps another line of the active set, and the two do not overlap each other (exactly the
// emptiness of GameFunction::checkLineRight). Lines of the inactive set and mirror lines are
// never checked. The dragged end resting on a point and the screen's wrong flags are the board's
// business; this answers for a finger released on P.
//
// The new active lines are built in the board's order:
//   1. the old lines without the pulled one, in their old order ("kept");
//   2. N1 = (a, P) and N2 = (b, P), each cut at the points that end active lines (after the
//      pull, so a, b and P included) lying strictly inside it. When N2 is cut its pieces
//      replace it at the end; when N1 is cut its pieces are appended after what follows it.
//      So the tail is: N1, N2 | N1, pieces of N2 | N2, pieces of N1 | pieces of N2, pieces of N1.
//      Pieces run along the new line from a (or b) to P, e.g. (a, x), (x, y), (y, P).
//   3. if P lies strictly inside some line (c, d) of that list (the last such line), it is
//      erased and (c, P), (d, P) are appended, in that order. These are not cut further.
// Copy mode: the mirror lines are rebuilt from scratch, (m(c), m(d)) for each new line in order.
// Double mode: the inactive set is unchanged by a pull.
//
// The refusal for an own end holds in tutorials too: their target points are never an end of
// the line they accept.
//
// The rules object holds the 25 positions and tables of the geometric predicates evaluated on
// them (built once in the constructor by calling the float predicates themselves, so a table
// answer is the predicate's answer for those positions). Building takes some tens of
// milliseconds: make one and share it. Its const members are safe to call from several threads
// at once. Cost of a pull: a few table lookups per active line; the only allocation is growth of
// the caller's output vectors. Every line handed in must join board points 0..24 (the level
// file's reader guarantees it for what it returns).
//
//   const PullRules rules;                       // shipped grid
//   PullResult result;                           // reused across calls
//   if (rules.applyPull({mode, lines, findLine(lines, a, b), p}, result)) { ... result.lines }
//
// A board that keeps a sprite per line follows the result with: remove the sprites of the
// pulled line and of splitIndex (if not -1), keep the others in order, and append a sprite for
// each of result.lines[keptCount ...].

enum class PullVerdict {
    Accepted,        // the pull is legal; the result holds the new lines
    BadLineIndex,    // lineIndex is not an index of lines
    BadTarget,       // target is not a point number 0..24
    TargetIsOwnEnd,  // target is one of the pulled line's ends
    Blocked,         // a new segment crosses or overlaps a line, or the two overlap each other
};

// A pull as the player makes it.
struct PullRequest {
    int mode = 1;                       // 1 normal, 2 copy (mirrors derived), 3 double
    std::span<const LineNumber> lines;  // the active set, in board order (nowLines)
    int lineIndex = -1;                 // index in `lines` of the pulled line
    int target = -1;                    // point number the line is pulled onto
};

// The outcome of a pull. Reusable: applyPull overwrites every field and keeps vector capacity.
struct PullResult {
    PullVerdict verdict = PullVerdict::BadLineIndex;  // Accepted or why not
    std::vector<LineNumber> lines;        // accepted: the new active set, order as above
    std::vector<LineNumber> mirrorLines;  // accepted in copy mode: mirrors of `lines`, same order;
                                          // otherwise empty
    int moveNum1 = 0;                     // accepted: first end of the pulled line as stored (a)
    int moveNum2 = 0;                     // accepted: second end of the pulled line as stored (b)
    int movePoint = 0;                    // accepted: the target P
    int keptCount = 0;    // accepted: lines[0, keptCount) are old lines, unchanged, in old order;
                          // everything after is new
    int splitIndex = -1;  // accepted: index in the request's lines of the line (c, d) that P cut,
                          // or -1 when P lay inside no line

    bool accepted() const { return verdict == PullVerdict::Accepted; }
};

class PullRules {
public:
    // Rules on the given point positions, indexed by point number.
    explicit PullRules(const std::array<Point2f, kPointCount>& positions);
    // Rules on a computed grid; the default is the shipped card.
    explicit PullRules(const BoardGrid& grid = BoardGrid::defaults());

    const std::array<Point2f, kPointCount>& positions() const { return positions_; }

    // Is the pull legal? Same verdict as applyPull, without building anything.
    PullVerdict check(const PullRequest& request) const;

    // Decides the pull and, when accepted, writes the new lines into `out` (overwriting it).
    // Returns out.accepted(). When refused only out.verdict is meaningful and the vectors are
    // empty. request.lines must not view out.lines or out.mirrorLines: `out` is cleared first
    // (keep one result per search depth).
    bool applyPull(const PullRequest& request, PullResult& out) const;
    PullResult applyPull(const PullRequest& request) const;

    // Points (bit n = point n) lying strictly inside segment a-b; 0 for a == b.
    std::uint32_t pointsInside(int a, int b) const { return inside_[a * kPointCount + b]; }
    // Do segments a-b and c-d cross (ifLine_XiangJiao on their positions)?
    bool crosses(int a, int b, int c, int d) const { return (relation(a, b, c, d) & kCross) != 0; }
    // Do segments a-b and c-d overlap (ifLine_ChongDie on their positions)?
    bool overlaps(int a, int b, int c, int d) const {
        return (relation(a, b, c, d) & kOverlap) != 0;
    }

private:
    static constexpr int kPairs = kPointCount * kPointCount;
    static constexpr std::uint8_t kCross = 1;
    static constexpr std::uint8_t kOverlap = 2;

    std::uint8_t relation(int a, int b, int c, int d) const {
        assert(isBoardPoint(a) && isBoardPoint(b) && isBoardPoint(c) && isBoardPoint(d));
        return relations_[(a * kPointCount + b) * kPairs + c * kPointCount + d];
    }
    // Appends (from, ..., to) cut at the candidate points strictly inside from-to.
    void appendPieces(int from, int to, std::uint32_t candidates,
                      std::vector<LineNumber>& out) const;

    std::array<Point2f, kPointCount> positions_;  // board-box position of each point
    std::vector<std::uint32_t> inside_;           // [a * 25 + b]: points strictly inside a-b
    std::vector<std::uint8_t> relations_;         // [(a*25+b)*625 + c*25+d]: kCross | kOverlap bits
};
