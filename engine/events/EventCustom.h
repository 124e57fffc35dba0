#pragma once

#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace engine {

// A named event with optional data, delivered to the listeners of the name.
class EventCustom : public Event {
public:
    EventCustom(std::string_view name, void* userData)
        : Event(Type::Custom), name_(name), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;  // what listeners subscribe to
    void* userData_;    // the raiser's payload, may be null
};

}  // namespace engine
