#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

namespace testsupport {

// Where a touch lands in the middle of a node (a button, a level tile), in world space.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace testsupport
