#include "engine/render/BatchQueue.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Boxes nearer than this count as touching: a pixel on the border between two quads may be
// covered by both once the positions are rounded on the way to the screen.
constexpr float kMargin = 1.0f;

// Above this many quad pairs a pair of overlapping runs is taken as overlapping without
// looking at each quad: the look would cost more than the draw call it could save.
constexpr std::size_t kMaxPairsTested = 4096;

bool boxesOverlap(float l1, float b1, float r1, float t1, float l2, float b2, float r2, float t2) {
    return l1 < r2 + kMargin && l2 < r1 + kMargin && b1 < t2 + kMargin && b2 < t1 + kMargin;
}

}  // namespace

BatchQueue::BatchQueue() {
    constexpr std::size_t kQuads = 4096;  // a few times the busiest screen's
    vertices_.reserve(kQuads * 4);
    merged_.reserve(kQuads * 4);
    runs_.reserve(kMaxRuns);
    below_.reserve(kMaxRuns);
    keyRuns_.reserve(kMaxRuns);
    keyBelow_.reserve(kMaxRuns);
    order_.reserve(kMaxRuns);
    groups_.reserve(kMaxRuns);
}

BatchQueue::Box BatchQueue::boxOf(const Vertex* corners) {
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        box.left = std::min(box.left, corners[i].x);
        box.right = std::max(box.right, corners[i].x);
        box.bottom = std::min(box.bottom, corners[i].y);
        box.top = std::max(box.top, corners[i].y);
    }
    return box;
}

bool BatchQueue::isFullFor(const BatchKey& key) const {
    return runs_.size() >= kMaxRuns && !(runs_.back().key == key);
}

void BatchQueue::add(const BatchKey& key, std::span<const Quad> quads) {
    if (quads.empty()) return;
    if (runs_.empty() || !(runs_.back().key == key)) {
        assert(runs_.size() < kMaxRuns && "drain the queue first");
        Run run;
        run.key = key;
        run.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        run.bounds = boxOf(&quads.front().bl);
        runs_.push_back(run);
    }
    Run& run = runs_.back();
    const auto* first = reinterpret_cast<const Vertex*>(quads.data());
    vertices_.insert(vertices_.end(), first, first + quads.size() * 4);
    for (const Quad& quad : quads) {
        const Box box = boxOf(&quad.bl);
        run.bounds.left = std::min(run.bounds.left, box.left);
        run.bounds.right = std::max(run.bounds.right, box.right);
        run.bounds.bottom = std::min(run.bounds.bottom, box.bottom);
        run.bounds.top = std::max(run.bounds.top, box.top);
    }
    run.quadCount += static_cast<std::uint32_t>(quads.size());
}

bool BatchQueue::overlap(const Run& a, const Run& b) const {
    if (!boxesOverlap(a.bounds.left, a.bounds.bottom, a.bounds.right, a.bounds.top, b.bounds.left,
                      b.bounds.bottom, b.bounds.right, b.bounds.top)) {
        return false;
    }
    if (std::size_t{a.quadCount} * b.quadCount > kMaxPairsTested) return true;
    for (std::uint32_t i = 0; i < a.quadCount; ++i) {
        const Box p = boxOf(&vertices_[a.firstVertex + i * 4]);
        if (!boxesOverlap(p.left, p.bottom, p.right, p.top, b.bounds.left, b.bounds.bottom,
                          b.bounds.right, b.bounds.top)) {
            continue;
        }
        for (std::uint32_t j = 0; j < b.quadCount; ++j) {
            const Box q = boxOf(&vertices_[b.firstVertex + j * 4]);
            if (boxesOverlap(p.left, p.bottom, p.right, p.top, q.left, q.bottom, q.right, q.top)) {
                return true;
            }
        }
    }
    return false;
}

void BatchQueue::schedule() {
    const std::size_t n = runs_.size();
    order_.clear();
    groups_.clear();
    if (n == 0) return;
    if (n == 1) {
        order_.push_back(0);
        groups_.push_back({0, 1});
        return;
    }
    // Distinct keys, and what each run has to wait for.
    keyRuns_.clear();
    keyBelow_.clear();
    below_.assign(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        Run& run = runs_[j];
        run.keyId = static_cast<std::uint32_t>(keyRuns_.size());
        for (std::size_t i = 0; i < j; ++i) {
            if (runs_[i].key == run.key) {
                run.keyId = runs_[i].keyId;
                break;
            }
        }
        if (run.keyId == keyRuns_.size()) {
            keyRuns_.push_back(0);
            keyBelow_.push_back(0);
        }
        keyRuns_[run.keyId] |= std::uint64_t{1} << j;
        for (std::size_t i = 0; i < j; ++i) {
            if (runs_[i].keyId != run.keyId && overlap(runs_[i], run)) {
                below_[j] |= std::uint64_t{1} << i;
            }
        }
        keyBelow_[run.keyId] |= below_[j];
    }

    // Greedy: draw a key whose remaining runs can all go now (it is then done for good), else
    // the key of the earliest run that can go; draw as many of that key's runs as can go.
    std::uint64_t drawn = 0;
    const std::uint64_t all = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    auto ready = [&](std::size_t r) { return (below_[r] & ~drawn) == 0; };
    while (drawn != all) {
        std::size_t pick = n;
        std::uint64_t seenKeys = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint64_t bit = std::uint64_t{1} << j;
            const std::uint64_t keyBit = std::uint64_t{1} << runs_[j].keyId;
            if ((drawn & bit) != 0 || (seenKeys & keyBit) != 0) continue;
            // j is its key's first run not drawn yet.
            seenKeys |= keyBit;
            if (!ready(j)) continue;
            if (pick == n) pick = j;
            if ((keyBelow_[runs_[j].keyId] & ~drawn) == 0) {
                pick = j;
                break;
            }
        }
        assert(pick < n && "the earliest run not drawn can always go");
        const std::uint32_t keyId = runs_[pick].keyId;
        Group group{static_cast<std::uint32_t>(order_.size()), 0};
        for (std::size_t r = pick; r < n; ++r) {
            if (runs_[r].keyId != keyId || (drawn & (std::uint64_t{1} << r)) != 0) continue;
            if (!ready(r)) break;
            drawn |= std::uint64_t{1} << r;
            order_.push_back(static_cast<std::uint32_t>(r));
            ++group.runCount;
        }
        groups_.push_back(group);
    }
}

void BatchQueue::clear() {
    vertices_.clear();
    runs_.clear();
}

}  // namespace engine
