#pragma once

#include <functional>
#include <memory>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

// The touch handling the overlays share (settings, hint): a listener on `overlay` that swallows
// every touch it takes, so nothing beneath the overlay can be touched while it shows. `began`
// says whether a touch is taken (the overlay's own buttons and switches, in front of it, take
// theirs first); `ended` runs when a taken touch is lifted, which for an overlay means a tap
// beside its controls. The listener lives and pauses with the overlay.
std::shared_ptr<engine::EventListenerTouchOneByOne> listenToOverlayTouches(
    engine::Node* overlay, std::function<bool(engine::Touch*, engine::Event*)> began,
    std::function<void(engine::Touch*, engine::Event*)> ended);
