#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/BoardRecords.h"

namespace levels {

// A hand-designed goal figure: something a player recognises (a house, a letter, a star),
// drawn with lines between board points.
struct Figure {
    std::string_view name;          // short name used in reports, e.g. "house"
    std::vector<LineNumber> lines;  // the drawing, as lines between point numbers
};

// The curated figures the generator builds levels from, simplest first.
const std::vector<Figure>& curatedFigures();

// The eight symmetries of the square board, applied to a point number: 0 is the identity,
// 1..3 turn by 90, 180, 270 degrees, 4..7 are those followed by a left-right flip.
int transformPoint(int n, int symmetry);
std::vector<LineNumber> transformLines(std::span<const LineNumber> lines, int symmetry);

}  // namespace levels
