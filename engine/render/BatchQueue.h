#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Quad.h"

namespace engine {

// What the GPU must switch between two draw calls: texture, blend mode and program.
struct BatchKey {
    unsigned texture = 0;                      // GL texture name
    BlendMode blend = BlendMode::Normal;       // how the quads meet what is below
    ShaderKind shader = ShaderKind::Textured;  // which fragment program draws them
    bool operator==(const BatchKey&) const = default;
};

// The quads of a stretch of a frame (up to the next clip, target or upload), in the order the
// scene submitted them, handed on in as few same-key groups as their overlaps allow. A quad
// may be drawn earlier than submitted only past quads that cover none of its pixels, so the
// picture is exactly the submitted order's: two quads without a shared pixel blend the same in
// either order. The scene interleaves sheets, cards and labels (a label on a bar, a card
// between the bar's sprites and the board's), which would otherwise cost a draw call each.
class BatchQueue {
public:
    // Runs (stretches of consecutive quads with one key) looked at together; beyond that the
    // queue must be drained first, which keeps the reordering's cost bounded.
    static constexpr std::size_t kMaxRuns = 64;

    // Room for a busy frame's quads and the most runs, so that frames allocate nothing.
    BatchQueue();

    // Queues quads after everything queued so far.
    void add(const BatchKey& key, std::span<const Quad> quads);
    // Whether adding quads of this key would need a run beyond kMaxRuns.
    bool isFullFor(const BatchKey& key) const;
    bool empty() const { return runs_.empty(); }
    std::size_t quadCount() const { return vertices_.size() / 4; }

    // Calls draw(key, vertices) for each group in drawing order, then empties the queue.
    template <class Draw>
    void drain(Draw&& draw) {
        schedule();
        for (const Group& group : groups_) {
            if (group.runCount == 1) {
                const Run& run = runs_[order_[group.firstRun]];
                draw(run.key, std::span<const Vertex>(&vertices_[run.firstVertex],
                                                      run.quadCount * std::size_t{4}));
                continue;
            }
            merged_.clear();
            for (std::uint32_t i = 0; i < group.runCount; ++i) {
                const Run& run = runs_[order_[group.firstRun + i]];
                const Vertex* first = &vertices_[run.firstVertex];
                merged_.insert(merged_.end(), first, first + run.quadCount * std::size_t{4});
            }
            draw(runs_[order_[group.firstRun]].key, std::span<const Vertex>(merged_));
        }
        clear();
    }
    void clear();

private:
    struct Box {
        float left = 0, bottom = 0, right = 0, top = 0;  // design units
    };
    struct Run {
        BatchKey key;                   // what its quads are drawn with
        std::uint32_t keyId = 0;        // index of its key among the queue's distinct keys
        std::uint32_t firstVertex = 0;  // its first vertex in vertices_
        std::uint32_t quadCount = 0;    // its quads
        Box bounds;                     // around all its quads
    };
    struct Group {
        std::uint32_t firstRun = 0;  // its first entry in order_
        std::uint32_t runCount = 0;  // entries of order_ drawn together
    };

    // Fills order_ and groups_: a drawing order of the runs that keeps every pair of
    // overlapping runs of different keys in submitted order and each key's runs in order.
    void schedule();
    // Do two runs share a pixel (conservatively)?
    bool overlap(const Run& a, const Run& b) const;
    static Box boxOf(const Vertex* corners);

    std::vector<Vertex> vertices_;         // every queued quad, in submitted order
    std::vector<Run> runs_;                // submitted runs, in order
    std::vector<std::uint64_t> below_;     // [run]: runs of other keys it must be drawn after
    std::vector<std::uint64_t> keyRuns_;   // [keyId]: the runs of that key
    std::vector<std::uint64_t> keyBelow_;  // [keyId]: what any of its runs must follow
    std::vector<std::uint32_t> order_;     // runs in drawing order
    std::vector<Group> groups_;            // order_ cut into one draw call each
    std::vector<Vertex> merged_;           // a group's vertices put together
};

}  // namespace engine
