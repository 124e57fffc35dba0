#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Node.h"

// Nodes that the board takes down and puts up again every frame (shadows, band pieces, drag
// previews). Taking them down and adding them again keeps the drawing order exactly as if they
// were new; keeping them alive in between means a steady frame makes no nodes. A node of the
// pool is free again as soon as it has left its parent, however it left.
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

// Whether the nodes, children of `parent` at z-order `z`, are the last arrivals at z, in the
// list's order: then taking them down and putting them up again in that order would draw
// exactly as leaving them where they are.
template <class T>
bool arrivedLastInOrder(const engine::Node& parent, std::span<T* const> nodes, int z) {
    if (nodes.empty()) return true;
    std::uint64_t previous = 0;
    for (const T* node : nodes) {
        if (node->getParent() != &parent || node->getLocalZOrder() != z) return false;
        if (node->getOrderOfArrival() < previous) return false;
        previous = node->getOrderOfArrival();
    }
    const std::uint64_t first = nodes.front()->getOrderOfArrival();
    std::size_t laterOrSame = 0;
    for (const auto& child : parent.getChildren()) {
        if (child->getLocalZOrder() == z && child->getOrderOfArrival() >= first) ++laterOrSame;
    }
    return laterOrSame == nodes.size();
}
