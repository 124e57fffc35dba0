/*
 * Formats core records for GoogleTest, which finds PrintTo by argument-dependent lookup, so each
 * overload must stay in its record's namespace.
 */
#pragma once

#include <ostream>

#include "core/BoardRecords.h"
#include "core/Point2f.h"

// Readable failure messages for the core's records.
inline void PrintTo(const LineNumber& l, std::ostream* os) {
    *os << "(" << l.num1 << "," << l.num2 << ")";
}
// For example, num1 0, num2 2 and point 12 print as (0,2->12).
inline void PrintTo(const Tip& t, std::ostream* os) {
    *os << "(" << t.num1 << "," << t.num2 << "->" << t.point << ")";
}
inline void PrintTo(const Point2f& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}
