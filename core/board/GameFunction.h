#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/GameRules.h"
#include "engine/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class MyLine;

// The board's static helpers: the pure operations of GameRules plus those that make, place and
// read sprites. Positions are board-box coordinates in design units.
class GameFunction : public GameRules {
public:
    GameFunction() = delete;

    // Makes a MyLine of `frame` between P1 and P2 (midpoint, turned onto the segment, stretched
    // along it) and adds it to `parent` at `z`. Its ends are still zero: the caller calls
    // MyLine::initLine. Null when the frame is missing.
    static MyLine* makeLine(engine::Node* parent, int z, std::string_view frame, engine::Vec2 p1,
                            engine::Vec2 p2);
    // Turns, stretches and places a line sprite between P1 and P2 (what makeLine does), its
    // length stretched by `stretch` on top (the vibrating band's pieces overlap a little).
    static void placeLine(engine::Sprite& line, engine::Vec2 p1, engine::Vec2 p2,
                          double stretch = 1.0);

    // Which line of the list does touch T grab? -1 when none.
    static int checkTouchInLine(engine::Vec2 t, std::span<MyLine* const> lines);
    // Where a finger grabs line `index` (board space): its middle, unless another line is as
    // near there; then the nearest spot along it that grabs this line.
    static engine::Vec2 grabSpot(std::span<MyLine* const> lines, int index);
    // Index of the last line that has P strictly inside it, or -1.
    static int checkOnePointMakeLine(engine::Vec2 p, std::span<MyLine* const> lines);
    // The problem points of a move whose new segments are L1 and L2, against every line but
    // the skipped one. Empty: the move is legal.
    static std::vector<engine::Vec2> checkLineRight(const LinePoint& l1, const LinePoint& l2,
                                                    std::span<MyLine* const> lines, int skip);
    // Cuts `line` at the candidate points (positions from the point sprites) strictly inside it.
    static std::vector<LineNumber> checkPointsMakeLine(std::span<engine::Sprite* const> points,
                                                       std::span<const int> candidates,
                                                       const MyLine& line);

    // Makes `shadow` the line's drop shadow: a black copy of it 10 units below, at opacity 50,
    // tag 10 (a band piece's, tag 8, a little shorter). Its place among the line's siblings, one
    // z-order beneath the line, is the caller's (BoardShadows).
    static void makeLineShadow(const engine::Sprite& line, engine::Sprite& shadow);
    // Makes `shadow` the point's drop shadow: a black copy 12 units below, 2 % larger, opacity
    // 50, tag 11; it lies two z-orders beneath the point.
    static void makePointShadow(const engine::Sprite& point, engine::Sprite& shadow);
    // Union of the bounding boxes of the node's children in its own space; (0, 0, 0, 0) for a
    // node without children.
    static engine::Rect mergeRect(const engine::Node* node);

    static Point2f toPoint(engine::Vec2 v) { return {v.x, v.y}; }
    static engine::Vec2 toVec(Point2f p) { return {p.x, p.y}; }
};
