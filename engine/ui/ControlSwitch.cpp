/*
 * Builds an on/off switch whose two pictures slide with a thumb behind a clipping mask. A touch
 * either drags the thumb or counts as a tap, and both end in settle(), which calls setOn(). That
 * changes the state at once and leaves update() to slide the thumb to its end. Thumb, pictures and
 * labels are all positioned in placeThumb(), which keeps them in step.
 */
#include "engine/ui/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {
// Length of a slide whatever the distance left, so a short slide moves more slowly.
constexpr float kSlideSeconds = 0.2f;
constexpr float kDragThreshold = 5.0f;  // finger motion below this is a tap
}  // namespace

std::shared_ptr<ControlSwitch> ControlSwitch::create(std::string_view mask, std::string_view on,
                                                     std::string_view off, std::string_view thumb,
                                                     std::shared_ptr<Label> onLabel,
                                                     std::shared_ptr<Label> offLabel) {
    auto maskSprite = Sprite::create(mask);
    auto onSprite = Sprite::create(on);
    auto offSprite = Sprite::create(off);
    auto thumbSprite = Sprite::create(thumb);
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite) {
        return nullptr;
    }
    auto sw = std::make_shared<ControlSwitch>();
    const Size size = maskSprite->getContentSize();
    sw->setContentSize(size);
    maskSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    auto clip = ClippingNode::create(maskSprite);
    clip->setAlphaThreshold(0.0f);
    sw->clip_ = sw->addChild(clip);
    // Each picture is anchored at the edge that lies under the thumb, and placeThumb() relies on
    // this when it sets their positions.
    onSprite->setAnchorPoint({1.0f, 0.5f});
    offSprite->setAnchorPoint({0.0f, 0.5f});
    sw->onSprite_ = sw->clip_->addChild(onSprite);
    sw->offSprite_ = sw->clip_->addChild(offSprite);
    if (onLabel) {
        sw->onLabel_ = sw->onSprite_->addChild(onLabel);
    }
    if (offLabel) {
        sw->offLabel_ = sw->offSprite_->addChild(offLabel);
    }
    sw->thumb_ = sw->addChild(thumbSprite, 1);
    // Has to come after the thumb and both pictures are in place, since placeThumb() uses them
    // unchecked.
    sw->placeThumb(sw->thumbXOn());

    sw->listener_ = EventListenerTouchOneByOne::create();
    sw->listener_->setSwallowTouches(true);
    ControlSwitch* raw = sw.get();
    sw->listener_->onTouchBegan = [raw](Touch* t, Event*) { return raw->onTouchBegan(t); };
    sw->listener_->onTouchMoved = [raw](Touch* t, Event*) { raw->onTouchMoved(t); };
    sw->listener_->onTouchEnded = [raw](Touch* t, Event*) { raw->onTouchEnded(t); };
    // A drag does not touch on_, so this slides the thumb back to where it belongs without a value
    // callback.
    sw->listener_->onTouchCancelled = [raw](Touch*, Event*) { raw->settle(raw->on_); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        sw->listener_, raw);
    sw->scheduleUpdate();
    return sw;
}

ControlSwitch::ControlSwitch() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

float ControlSwitch::thumbXOff() const {
    return thumb_ != nullptr ? thumb_->getContentSize().width * 0.5f : 0.0f;
}

// The thumb's centre stays half its width inside each end: with a mask 100 wide and a thumb 40
// wide it runs from 20 to 80.
float ControlSwitch::thumbXOn() const {
    return getContentSize().width - thumbXOff();
}

void ControlSwitch::placeThumb(float x) {
    // std::clamp needs its lower bound not above the upper one, so the thumb must not be wider
    // than the mask.
    thumbX_ = std::clamp(x, thumbXOff(), thumbXOn());
    const float y = getContentSize().height * 0.5f;
    const float half = thumbXOff();
    thumb_->setPosition(thumbX_, y);
    // The on picture ends under the thumb's right edge and the off picture starts under its
    // left edge: at either end exactly one of them fills the mask, and their seam is hidden.
    onSprite_->setPosition(thumbX_ + half, y);
    offSprite_->setPosition(thumbX_ - half, y);
    const float maskW = getContentSize().width;
    const float visible = maskW - 2.0f * half;  // the part of a picture the thumb leaves free
    if (onLabel_ != nullptr) {
        const Size s = onSprite_->getContentSize();
        // Centres the label in the part left free at the on end, in the picture's own coordinates.
        // With a mask of 100, a thumb of 40 and a picture 120 wide, x is 120 - 100 + 30 = 50,
        // which lies at 30 in the mask, the middle of 0 to 60.
        onLabel_->setPosition(s.width - maskW + visible * 0.5f, s.height * 0.5f);
    }
    if (offLabel_ != nullptr) {
        const Size s = offSprite_->getContentSize();
        // At the off end the thumb covers the picture's first 40 units, so with the same sizes the
        // label goes to 40 + 30 = 70, the middle of 40 to 100.
        offLabel_->setPosition(2.0f * half + visible * 0.5f, s.height * 0.5f);
    }
}

// The callback runs only when the value changes, and it sees the new value before the slide is
// over. An unchanged value still moves the thumb, which brings it back after a short drag.
void ControlSwitch::setOn(bool on, bool animated) {
    const bool changed = on != on_;
    on_ = on;
    const float target = on ? thumbXOn() : thumbXOff();
    if (animated) {
        slideFrom_ = thumbX_;
        slideTo_ = target;
        slideElapsed_ = 0;
    } else {
        // A negative time means no slide, so update() will not move the thumb away again.
        slideElapsed_ = -1;
        placeThumb(target);
    }
    if (changed && valueChanged_) {
        auto keep = getShared();
        valueChanged_(this);
    }
}

void ControlSwitch::update(float dt) {
    if (slideElapsed_ < 0) {
        return;
    }
    slideElapsed_ += dt;
    // Capped at 1, so a long frame lands on the target. In a slide from 20 to 80, 0.05 s gives t =
    // 0.25 and x = 35.
    const float t = std::min(1.0f, slideElapsed_ / kSlideSeconds);
    placeThumb(slideFrom_ + (slideTo_ - slideFrom_) * t);
    if (t >= 1.0f) {
        slideElapsed_ = -1;
    }
}

void ControlSwitch::settle(bool on) {
    setOn(on, true);
}

bool ControlSwitch::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isVisibleInHierarchy() || !isRunning()) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect{0, 0, getContentSize().width, getContentSize().height}.containsPoint(local)) {
        return false;
    }
    dragTotal_ = 0;
    moved_ = false;
    // Stops a running slide, so the finger catches the thumb where it is.
    slideElapsed_ = -1;
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch) {
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // The sum is signed: 4 to the right and 3 back leave 1, still a tap. Once past the threshold,
    // moved_ stays set until the next touch.
    dragTotal_ += delta.x;
    if (std::fabs(dragTotal_) > kDragThreshold) {
        moved_ = true;
    }
    if (moved_) {
        placeThumb(thumbX_ + delta.x);
    }
}

void ControlSwitch::onTouchEnded(Touch*) {
    if (!moved_) {
        settle(!on_);
        return;
    }
    // The nearer end wins: between 20 and 80 the middle is 50, so 55 turns the switch on and
    // exactly 50 turns it off.
    settle(thumbX_ > (thumbXOff() + thumbXOn()) * 0.5f);
}

}  // namespace engine
