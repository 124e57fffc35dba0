#pragma once

#include <memory>

#include "engine/Scene.h"

namespace engine {

// A flat-coloured rectangle, the whole visible area unless given a size. Its colour's alpha
// becomes its opacity, so fading it works like any node.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create();
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

    LayerColor();

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
};

}  // namespace engine
