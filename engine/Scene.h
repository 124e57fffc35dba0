#pragma once

#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/Node.h"

namespace engine {

// The root of a screen: sized to the visible window, placed by its bottom-left corner.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();

    // A transition stands in for two scenes while it runs.
    virtual bool isTransition() const { return false; }
    // The scenes drawn for this one, back to front (for hit order).
    virtual void appendDrawnScenes(std::vector<Node*>& roots) { roots.push_back(this); }
};

}  // namespace engine
