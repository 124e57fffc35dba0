#pragma once

// Numbering of the 25 board points: point n sits in row n / 5 (0 = top) and column n % 5
// (0 = left). Along any straight line through grid points the numbers are strictly monotonic,
// which the merging of collinear lines and the cutting of lines rely on.

inline constexpr int kBoardSide = 5;                         // points per row and per column
inline constexpr int kPointCount = kBoardSide * kBoardSide;  // 25
inline constexpr int kMiddleRow = kBoardSide / 2;            // row 2, the copy mode's mirror axis

inline constexpr bool isBoardPoint(int n) {
    return n >= 0 && n < kPointCount;
}
inline constexpr int pointRow(int n) {
    return n / kBoardSide;
}
inline constexpr int pointColumn(int n) {
    return n % kBoardSide;
}

// The copy mode's mirror of point n: same column, row reflected about the middle row
// (0 <-> 20, 7 <-> 17, 12 <-> 12).
inline constexpr int mirrorPoint(int n) {
    return n + 20 - 10 * (n / 5);
}

inline constexpr bool onMiddleRow(int n) {
    return pointRow(n) == kMiddleRow;
}
