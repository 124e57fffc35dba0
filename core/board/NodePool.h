#pragma once

#include <memory>
#include <vector>

#include "engine/Node.h"

// Nodes that the board takes down and puts up again as the player moves (the lines' sprites, the
// point that fades where an undone line was pulled). Keeping them alive in between means a move
// makes no nodes. A node of the pool is free again as soon as it has left its parent, however it
// left.
template <class T>
class NodePool {
public:
    // A free node of the pool put back to how a new one looks (apart from its picture, which
    // the caller sets), or the node `make` builds, kept for later; null when make fails.
    template <class Make>
    std::shared_ptr<T> take(Make&& make) {
        for (const std::shared_ptr<T>& node : nodes_) {
            if (node->getParent() == nullptr && node.use_count() == 1) {
                restoreNewLook(*node);
                return node;
            }
        }
        std::shared_ptr<T> made = make();
        if (made) nodes_.push_back(made);
        return made;
    }

    std::size_t size() const { return nodes_.size(); }

    // Undoes what a user of a pooled node may have changed beyond what it sets every time.
    // `tag` is the one the user gives it right after: left on, a node restyled in place is not
    // counted as re-tagged by its parent.
    static void restoreNewLook(T& node, int tag = engine::kInvalidTag) {
        node.setTag(tag);
        node.setAnchorPoint({0.5f, 0.5f});
        node.setRotation(0.0f);
        node.setScale(1.0f);
        node.setOpacity(255);
        node.setColor(engine::Color3B::white());
        node.setVisible(true);
    }

private:
    std::vector<std::shared_ptr<T>> nodes_;  // every node handed out, in a tree or free
};
