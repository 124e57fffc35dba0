#pragma once

#include <string>
#include <vector>

// One SVG to turn into a PNG.
struct RasterJob {
    std::string svg;  // input file
    std::string png;  // output file
};

// Runs rsvg-convert on every job, several at once; true when all succeeded.
bool rasterise(const std::vector<RasterJob>& jobs, unsigned parallel);
