#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

// What each of a list of nodes last had its look made from. The board restyles its shadows
// and band pieces from their sprites every frame; when a node's inputs are the same, bit for
// bit, as last frame, restyling it would write the very values it holds, and would only cost
// the trips to memory for a node that the driver's drawing has pushed out of the caches.
// Only for nodes that nothing but their restyling changes.
class LookMemo {
public:
    struct Inputs {
        const void* node = nullptr;     // the node styled
        const void* source = nullptr;   // the sprite it follows, if any
        const void* picture = nullptr;  // the frame it is given
        std::array<float, 8> values{};  // the numbers its look is made from
    };

    // Whether the node in `slot` was styled from exactly these inputs last time; when not,
    // they are kept as the slot's from now on (the caller then restyles the node).
    bool unchanged(std::size_t slot, const Inputs& inputs) {
        if (slot >= last_.size()) last_.resize(slot + 1);
        Inputs& last = last_[slot];
        // The numbers compare as bits: where that differs from comparing values (-0 and 0)
        // the node is only restyled once more than it needed.
        const bool same =
            last.node == inputs.node && last.source == inputs.source &&
            last.picture == inputs.picture &&
            std::memcmp(last.values.data(), inputs.values.data(), sizeof inputs.values) == 0;
        if (!same) last = inputs;
        return same;
    }

    // The nodes were made or put up anew: every slot is restyled next time.
    void forget() { last_.clear(); }

private:
    std::vector<Inputs> last_;  // by slot
};
