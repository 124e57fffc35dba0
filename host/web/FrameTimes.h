#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The page's own frame timing: the time between animation frames and the time each frame's
// work took, in milliseconds, kept from the last reset on.
class FrameTimes {
public:
    void reset();
    // One frame: it began `intervalMs` after the previous one and its work took `workMs`.
    void add(double intervalMs, double workMs);
    std::size_t count() const { return intervals_.size(); }
    // "frames N interval median M p99 P work median M p99 P" (milliseconds).
    std::string summary() const;

private:
    std::vector<double> intervals_;  // between the starts of consecutive frames
    std::vector<double> work_;       // inside the frame callback
};
