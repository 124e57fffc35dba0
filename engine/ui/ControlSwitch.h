#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// An on/off switch: the on and off pictures slide side by side behind a mask, the thumb rides
// on their seam (the on picture ends under the thumb's right edge, the off picture starts
// under its left edge, so pictures as wide as the mask each fill it at their end). A tap toggles
// it; a drag moves the thumb and the switch settles on the side the thumb was let go nearer to. The
// value-changed callback runs whenever the state changes, by touch or by setOn.
class ControlSwitch : public Node {
public:
    using ValueChanged = std::function<void(ControlSwitch* sender)>;

    // From image files; the labels (either may be null) sit on the on and off pictures. Null
    // when an image cannot be loaded.
    static std::shared_ptr<ControlSwitch> create(std::string_view mask, std::string_view on,
                                                 std::string_view off, std::string_view thumb,
                                                 std::shared_ptr<Label> onLabel = nullptr,
                                                 std::shared_ptr<Label> offLabel = nullptr);

    ControlSwitch();

    // Animated: the thumb slides over 0.2 s; otherwise it jumps.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setValueChangedCallback(ValueChanged callback) { valueChanged_ = std::move(callback); }

    // Thumb centre in the switch's own space, from its off end to its on end.
    float getThumbX() const { return thumbX_; }
    float thumbXOff() const;
    float thumbXOn() const;

    void update(float dt) override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void placeThumb(float x);
    void settle(bool on);

    Sprite* onSprite_ = nullptr;                            // the on side, left of the thumb
    Sprite* offSprite_ = nullptr;                           // the off side, right of the thumb
    Sprite* thumb_ = nullptr;                               // the knob
    Label* onLabel_ = nullptr;                              // caption on the on side
    Label* offLabel_ = nullptr;                             // caption on the off side
    ClippingNode* clip_ = nullptr;                          // the mask
    bool on_ = true;                                        // current value
    bool enabled_ = true;                                   // takes touches
    float thumbX_ = 0;                                      // thumb centre, own space
    float slideFrom_ = 0;                                   // animation start
    float slideTo_ = 0;                                     // animation end
    float slideElapsed_ = -1;                               // seconds into the slide; < 0: none
    float dragTotal_ = 0;                                   // horizontal finger motion of the touch
    bool moved_ = false;                                    // the touch became a drag
    std::shared_ptr<EventListenerTouchOneByOne> listener_;  // our touch listener
    ValueChanged valueChanged_;                             // notified on every change
};

}  // namespace engine
