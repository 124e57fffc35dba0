#pragma once

#include <vector>

#include "engine/Node.h"

namespace testsupport {

// A node's children of one z-order in drawing order.
inline std::vector<engine::Node*> drawnAt(engine::Node& parent, int z) {
    parent.sortAllChildren();
    std::vector<engine::Node*> out;
    for (const auto& child : parent.getChildren())
        if (child->getLocalZOrder() == z) out.push_back(child.get());
    return out;
}

}  // namespace testsupport
