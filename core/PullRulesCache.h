#pragma once

#include <array>
#include <memory>

#include "core/BoardPoints.h"
#include "core/Point2f.h"
#include "core/PullRules.h"

// The pull-rule tables take some milliseconds to build and depend only on the 25 point
// positions, which are the same for every board of a run. Built once per set of positions and
// shared by every board after; the launch starts the build on a worker so that the first board
// finds them ready instead of building them in its first frame.
class PullRulesCache {
public:
    // Starts building the tables for these positions on a worker thread, unless they are built
    // or being built already. Where no thread can be started the tables are built on first use;
    // the browser build, which has no threads, builds them at once.
    static void prepare(const std::array<Point2f, kPointCount>& positions);
    // The tables for these positions: waits for a build that prepare() started, or builds them
    // now when none was started.
    static std::shared_ptr<const PullRules> get(const std::array<Point2f, kPointCount>& positions);
};
