#include "RectPacker.h"

#include <algorithm>
#include <climits>

namespace {

bool contains(const RectPacker::Rect& a, const RectPacker::Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

}  // namespace

std::optional<RectPacker::Rect> RectPacker::insert(int w, int h) {
    // Bottom-left rule: the place whose bottom edge is highest, then the leftmost. It keeps
    // the used part of the sheet compact, so the sheet can be cropped to it.
    int bestBottom = INT_MAX, bestX = INT_MAX;
    std::optional<Rect> best;
    for (const Rect& f : free_) {
        if (f.w < w || f.h < h) continue;
        const int bottom = f.y + h;
        if (bottom < bestBottom || (bottom == bestBottom && f.x < bestX)) {
            bestBottom = bottom;
            bestX = f.x;
            best = Rect{f.x, f.y, w, h};
        }
    }
    if (best) {
        split(*best);
        prune();
    }
    return best;
}

void RectPacker::split(const Rect& u) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
        if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
        if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
        if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
        if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
    }
    free_ = std::move(next);
}

void RectPacker::prune() {
    std::vector<Rect> kept;
    for (size_t i = 0; i < free_.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < free_.size() && !inside; ++j) {
            if (i == j) continue;
            // Of two equal rectangles keep the first.
            inside = contains(free_[j], free_[i]) && (!contains(free_[i], free_[j]) || j < i);
        }
        if (!inside) kept.push_back(free_[i]);
    }
    free_ = std::move(kept);
}
