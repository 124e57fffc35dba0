/*
 * Looks a line up by its end points; among duplicates the lowest index wins.
 */
#include "core/BoardRecords.h"

int findLine(std::span<const LineNumber> lines, int a, int b) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (sameLine(lines[i], {a, b})) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
