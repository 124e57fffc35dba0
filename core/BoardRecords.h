#pragma once

#include <span>
#include <vector>

#include "core/Point2f.h"

// A board line between two points. It has no direction: (a, b) and (b, a) are the same line
// (see sameLine), but the stored order is kept as read or made.
struct LineNumber {
    int num1 = 0;  // first point number, 0..24
    int num2 = 0;  // second point number, 0..24

    friend constexpr bool operator==(const LineNumber&, const LineNumber&) = default;
};

// True when both join the same two points, in either order.
inline constexpr bool sameLine(LineNumber p, LineNumber q) {
    return (p.num1 == q.num1 && p.num2 == q.num2) || (p.num1 == q.num2 && p.num2 == q.num1);
}

// Index of the first line of `lines` joining a and b (either order), or -1.
int findLine(std::span<const LineNumber> lines, int a, int b);

// A segment given by its two end positions.
struct LinePoint {
    Point2f start;  // one end
    Point2f end;    // the other end
};

// One undo entry: the state of one line set after a move.
struct OneStep {
    std::vector<LineNumber> lines;  // the complete line list of the set after the move
    int moveNum1 = 0;               // first end point of the line that was moved
    int moveNum2 = 0;               // second end point of the moved line
    int movePoint = 0;              // the point the line was pulled to
};

// One hint move: pull the line num1-num2 (either order) onto `point`.
struct Tip {
    int num1 = 0;   // one end of the line to drag
    int num2 = 0;   // the other end
    int point = 0;  // the point to pull it to

    friend constexpr bool operator==(const Tip&, const Tip&) = default;

    // Does pulling line (a, b) onto p follow this hint?
    constexpr bool matches(int a, int b, int p) const {
        return sameLine({num1, num2}, {a, b}) && p == point;
    }
};

// The rule-relevant content of one line sprite: its point numbers and end positions. The board
// keeps these in its line sprites; the pure helpers take them in this form.
struct BoardLine {
    int num1 = 0;  // point number at one end
    int num2 = 0;  // point number at the other end
    Point2f pos1;  // position of the num1 end
    Point2f pos2;  // position of the num2 end

    LinePoint segment() const { return {pos1, pos2}; }
};
