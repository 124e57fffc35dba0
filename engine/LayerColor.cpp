/*
 * Draws the node's content rectangle as an untextured quad in its displayed colour and opacity.
 * The factories only fill in node properties, and draw() reads them afresh, so later changes of
 * size or colour need no further call.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<LayerColor> LayerColor::create() {
    return std::make_shared<LayerColor>();
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = std::make_shared<LayerColor>();
    layer->setColor(Color3B{color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->setContentSize(Size{width, height});
    return layer;
}

// Starts black and fully transparent, so a layer from the plain create() shows nothing until it is
// given an opacity.
LayerColor::LayerColor() {
    setContentSize(Director::getInstance().getWinSize());
    setColor(Color3B::black());
    setOpacity(0);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const uint8_t opacity = getDisplayedOpacity();
    // Zero opacity ends the work except in a stencil pass, where the rectangle's shape still
    // counts.
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        return;
    }
    const Size size = getContentSize();
    Quad quad;
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // Listed in the same order as the corners above, since the loop pairs the two arrays by index.
    Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = worldTransform.apply(corners[i]);
        vertices[i]->x = p.x;
        vertices[i]->y = p.y;
    }
    const Color3B color = getDisplayedColor();
    setQuadColor(quad, color.r, color.g, color.b, opacity);
    renderer.drawColorQuad(quad);
}

}  // namespace engine
