/*
 * Sets up a window-sized node whose position places its corner while its anchor stays central.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
}

}  // namespace engine
