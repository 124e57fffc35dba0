/*
 * Builds a one-touch listener from the caller's two callbacks, registers it for the overlay node
 * and hands it back.
 */
#include "dialogs/OverlayTouches.h"

#include <utility>

#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

std::shared_ptr<engine::EventListenerTouchOneByOne> listenToOverlayTouches(
    engine::Node* overlay, std::function<bool(engine::Touch*, engine::Event*)> began,
    std::function<void(engine::Touch*, engine::Event*)> ended) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing applies only to touches `began` accepts; when it returns false, the touch travels
    // on.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchEnded = std::move(ended);
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, overlay);
    return listener;
}
