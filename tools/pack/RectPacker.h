#pragma once

#include <optional>
#include <vector>

// Places rectangles into one bin by the maximal-rectangles method: every free area is kept as
// the list of largest empty rectangles, and each new rectangle goes to the free place nearest the
// top-left corner. Frames are never rotated.
class RectPacker {
public:
    struct Rect {
        int x = 0;  // left
        int y = 0;  // top
        int w = 0;  // width
        int h = 0;  // height
    };

    RectPacker(int width, int height) : free_{{0, 0, width, height}} {}

    // Reserves a w x h rectangle; nothing when it does not fit.
    std::optional<Rect> insert(int w, int h);

private:
    void split(const Rect& used);
    void prune();

    std::vector<Rect> free_;  // maximal empty rectangles
};
