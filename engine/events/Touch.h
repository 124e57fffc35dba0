#pragma once

#include "engine/Math.h"

namespace engine {

// One finger on the screen, in design units (y up). The dispatcher keeps one Touch per finger
// id for the whole run, so a handler may keep the pointer: after the finger lifts it still
// reads the last place the finger was seen.
class Touch {
public:
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Motion since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    // A new press of the same finger.
    void restart(Vec2 location) {
        location_ = location;
        previous_ = location;
        start_ = location;
    }
    // Records a new position; the dispatcher calls it for every move.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;         // the platform's finger id
    Vec2 location_;  // current position
    Vec2 previous_;  // position at the previous event
    Vec2 start_;     // where the finger went down
};

}  // namespace engine
