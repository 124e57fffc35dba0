#pragma once

#include "tools/levels/GridEdges.h"
#include "tools/levels/Solver.h"

namespace levels {

// The minimal-move search written plainly: bounds recomputed from scratch for every position,
// positions remembered under string keys. It expands exactly the states the solver expands, in
// the same order, so it is the yardstick the solver's faster bookkeeping is tested and timed
// against.
SolveResult referenceSolve(const GridEdges& edges, const Problem& problem,
                           const SolverLimits& limits);
// Its lower bound for the start, as Solver::lowerBound.
int referenceLowerBound(const GridEdges& edges, const Problem& problem);

}  // namespace levels
