#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/BoardRecords.h"
#include "core/Point2f.h"
#include "core/RectF.h"

// Where and how a line sprite is placed between two positions. The line art is drawn
// horizontally, kLineArtLength units long.
struct LineSpriteTransform {
    Point2f position;    // the midpoint of the two ends
    float rotation = 0;  // degrees, clockwise-positive as the engine turns sprites
    float scaleX = 1;    // stretch along the art's length: dist(P1, P2) / 172
};

// A read-only list of segments in whatever form the caller keeps its lines: segmentAt(items, i)
// gives segment i of `count`. The board reads its line sprites through one, so that a check made
// while a finger moves builds no list of segments first.
struct SegmentView {
    const void* items = nullptr;                                         // the caller's list
    std::size_t count = 0;                                               // segments in it
    LinePoint (*segmentAt)(const void* items, std::size_t i) = nullptr;  // reads one

    SegmentView(const void* list, std::size_t size,
                LinePoint (*at)(const void* items, std::size_t i))
        : items(list), count(size), segmentAt(at) {}
    explicit SegmentView(std::span<const LinePoint> lines)
        : items(lines.data()), count(lines.size()), segmentAt([](const void* list, std::size_t i) {
              return static_cast<const LinePoint*>(list)[i];
          }) {}

    std::size_t size() const { return count; }
    LinePoint operator[](std::size_t i) const { return segmentAt(items, i); }
};

// The board's reusable pure operations. Positions are board-box coordinates; lists of lines
// are given as LinePoint (pos1 -> start, pos2 -> end) or BoardLine, in the board's list order,
// so the indexes returned are indexes of the caller's list. The game's board layer derives its
// GameFunction from this class and adds the helpers that make sprites (core/board/
// GameFunction.h); they build on lineTransform, makeRect and unionRect. Code without the engine
// (tools, the rules' tests) reaches these under the same name through core/GameFunction.h.
class GameRules {
public:
    GameRules() = delete;

    static constexpr float kLineArtLength = 172.0f;      // length of the line art, design units
    static constexpr float kTouchLineMaxDis = 70.0f;     // grab distance from a line's middle part
    static constexpr float kNoTouchDistance = 99999.0f;  // initial best distance of a grab

    // Does grid point c lie on the infinite straight line through grid points a and b?
    static bool checkInLine(int a, int b, int c);

    // Midpoint, rotation and stretch of the sprite of line P1-P2.
    static LineSpriteTransform lineTransform(Point2f p1, Point2f p2);

    // Which line does touch T grab? Only a line's middle part counts (45 units off each end
    // when shorter than 170, else 64); the nearest by perpendicular distance within maxDis wins,
    // the earlier one on a tie. -1 when none.
    static int checkTouchInLine(Point2f t, std::span<const LinePoint> lines,
                                float maxDis = kTouchLineMaxDis);
    static int checkTouchInLine(Point2f t, SegmentView lines, float maxDis = kTouchLineMaxDis);

    // Index of the last line that has P strictly inside it, or -1.
    static int checkOnePointMakeLine(Point2f p, std::span<const LinePoint> lines);
    static int checkOnePointMakeLine(Point2f p, SegmentView lines);

    // The problem points of a move whose new segments are L1 and L2 (target -> each end of the
    // dragged line), against every line but `skip` (the dragged one): crossing points first for
    // L1 then L2, then overlap midpoints for L1 then L2, then the midpoint of an L1/L2 overlap,
    // line by line in list order, each point once. Empty means the move is legal.
    static std::vector<Point2f> checkLineRight(const LinePoint& l1, const LinePoint& l2,
                                               std::span<const LinePoint> lines, int skip);
    // The same into `out` (overwritten, its capacity kept).
    static void checkLineRight(const LinePoint& l1, const LinePoint& l2, SegmentView lines,
                               int skip, std::vector<Point2f>& out);

    // Cuts `line` at the candidate points (numbers; positions from `points`, indexed by point
    // number) that lie strictly inside it. The pieces run from num1 to num2 in order along the
    // line; empty when no candidate lies inside.
    static std::vector<LineNumber> checkPointsMakeLine(std::span<const Point2f> points,
                                                       std::span<const int> candidates,
                                                       const BoardLine& line);

    // The solution check: X and Y each merged (merger_vector), then equal as sets of lines
    // regardless of orientation and order. Takes copies; the caller's lists stay as they are.
    static bool checkFinish(std::vector<LineNumber> x, std::vector<LineNumber> y);

    // A half-sine arc of n segments from A to B (n + 1 points, A first, B last) whose height
    // at the middle is C's perpendicular offset from AB.
    static std::vector<Point2f> getPointList(Point2f a, Point2f b, Point2f c, int n);
    // The same into `out` (overwritten, its capacity kept): for a path that runs every frame.
    static void getPointList(Point2f a, Point2f b, Point2f c, int n, std::vector<Point2f>& out);

    // Does P's projection onto AB lie at least ratio * |AB| from the nearer end?
    static bool checkPoint(Point2f a, Point2f b, Point2f p, float ratio);

    // Mirror of P about the horizontal line y = y0.
    static Point2f getSymmetryPoint(Point2f p, float y0);

    // Axis-aligned bounding rectangle of three points.
    static RectF makeRect(Point2f a, Point2f b, Point2f c);

    // Union of rectangles (the children's boxes of a node); the empty rectangle (0,0,0,0) for
    // none.
    static RectF unionRect(std::span<const RectF> rects);
};
