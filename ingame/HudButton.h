#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A push button from sheet frames for the level's screens: normal, pressed and (optional)
// disabled looks, a click sound, and a callback when a touch that began on it is released on
// it. Touch handling can be switched off without changing the look (setTouchEnabled) or with
// the disabled look (setBright).
class HudButton : public engine::Sprite {
public:
    using Handler = std::function<void()>;

    // Null when the normal frame is missing.
    static std::shared_ptr<HudButton> create(std::string_view normal, std::string_view pressed,
                                             std::string_view disabled = {});

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Touches are ignored while off; the look stays.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Off shows the disabled look (grey when there is none) and ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

private:
    bool init(std::string_view normal, std::string_view pressed, std::string_view disabled);
    bool hit(engine::Vec2 world) const;
    void showLook(const std::string& frame);

    std::string normal_, pressed_, disabled_;                       // frame names
    Handler handler_;                                               // runs on release
    bool touchEnabled_ = true;                                      // takes touches
    bool enabled_ = true;                                           // not disabled
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;  // its touches
};
