#pragma once

#include <iosfwd>

#include "tools/levels/Verifier.h"

namespace levels {

// Per mode: moves per level, the solver's branching, figure sizes and the histogram of
// minimal moves, from a verification report.
void printStats(const VerifyReport& report, std::ostream& out);

// One line per mode: "normal minimal moves: 1:12 2:9 ...".
void printHistograms(const VerifyReport& report, std::ostream& out);

}  // namespace levels
