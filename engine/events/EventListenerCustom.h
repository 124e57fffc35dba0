#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

namespace engine {

// Listener for a named custom event.
class EventListenerCustom : public EventListener {
public:
    static std::shared_ptr<EventListenerCustom> create(std::string_view name,
                                                       std::function<void(EventCustom*)> fn) {
        return std::make_shared<EventListenerCustom>(name, std::move(fn));
    }
    EventListenerCustom(std::string_view name, std::function<void(EventCustom*)> fn)
        : EventListener(Type::Custom), name_(name), onEvent(std::move(fn)) {}

    const std::string& getEventName() const { return name_; }

private:
    std::string name_;  // the event it takes

public:
    std::function<void(EventCustom*)> onEvent;  // called for each event of the name
};

}  // namespace engine
