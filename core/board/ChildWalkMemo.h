#pragma once

#include <cstdint>

#include "engine/Node.h"

// Whether what a walk over a node's children found still holds. A board walks its box's some
// hundred children several times a frame to learn what only adding, removing, re-tagging or
// re-ordering a child can change; once the driver's drawing has pushed the nodes out of the
// caches, each child visited costs a trip to memory. The walk's finding holds while the box's
// child list version is the one it was made at.
class ChildWalkMemo {
public:
    bool holds(const engine::Node& parent) const {
        return parent_ == &parent && version_ == parent.getChildListVersion();
    }
    // The walk has just been made over `parent`'s children as they are now.
    void keep(const engine::Node& parent) {
        parent_ = &parent;
        version_ = parent.getChildListVersion();
    }
    // What the walk found was used up or changed by its user: the next time walks again.
    void forget() { parent_ = nullptr; }

private:
    const engine::Node* parent_ = nullptr;  // whose children were walked; null: no finding kept
    std::uint64_t version_ = 0;             // their child list version at the walk
};
