#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// A full-window container for a screen's content; like a scene, placed by its corner.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

}  // namespace engine
