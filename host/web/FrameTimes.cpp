/*
 * Collects each frame's interval and work time in two parallel lists and condenses them into one
 * line of medians and 99th percentiles.
 */
#include "host/web/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The value below which the fraction `q` of the samples lies (nearest rank).
double quantile(std::vector<double> samples, double q) {
    // With no samples the size minus one below would wrap around.
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    // For ten samples, 0.99 gives rank 10 and index 9, the largest; 0.5 gives index 4.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

void FrameTimes::reset() {
    intervals_.clear();
    work_.clear();
}

void FrameTimes::add(double intervalMs, double workMs) {
    intervals_.push_back(intervalMs);
    work_.push_back(workMs);
}

std::string FrameTimes::summary() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "frames %zu interval median %.2f p99 %.2f work median %.2f p99 %.2f",
                  intervals_.size(), quantile(intervals_, 0.5), quantile(intervals_, 0.99),
                  quantile(work_, 0.5), quantile(work_, 0.99));
    return text;
}
