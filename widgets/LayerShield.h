#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

// An invisible full-screen layer that claims every touch while it exists: put on top while
// something flies in or out, nothing below it gets a touch. It can remove itself after a while.
class LayerShield : public engine::Layer {
public:
    static std::shared_ptr<LayerShield> create();

    // Removes the shield from its parent (with clean-up) `seconds` from now.
    void setLifeTime(float seconds);

protected:
    bool init();
    // Claims every touch wherever it lies.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

private:
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;  // the shield's own listener
};
