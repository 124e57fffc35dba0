/*
 * Turns a sprite into a button that follows one touch from press to release. init registers a
 * listener tied to the node; its callbacks switch between the frames and call the handler when the
 * touch ends on the button. setEnabled decides both the look and whether new touches are taken.
 */
#include "ingame/HudButton.h"

#include "app/AssetCatalog.h"
#include "audio/MySound.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

std::shared_ptr<HudButton> HudButton::create(std::string_view normal, std::string_view pressed,
                                             std::string_view disabled) {
    auto button = std::make_shared<HudButton>();
    if (!button->init(normal, pressed, disabled)) return nullptr;
    return button;
}

bool HudButton::init(std::string_view normal, std::string_view pressed, std::string_view disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    if (!setSpriteFrame(normal)) return false;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // A refused touch is not swallowed and can go on to what lies below. An accepted one sends its
    // later events here.
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!touchEnabled_ || !enabled_ || !isVisibleInHierarchy() || !hit(touch->getLocation()))
            return false;
        showLook(pressed_);
        return true;
    };
    listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        showLook(hit(touch->getLocation()) ? pressed_ : normal_);
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The look is reset before the hit test, so a release outside the button also restores it.
        showLook(normal_);
        if (!hit(touch->getLocation())) return;
        // A fully transparent button still works, but without a sound.
        if (getDisplayedOpacity() != 0) MySound::playEffect(AssetCatalog::kSoundButton);
        // The handler may remove the button: keep it alive until the handler returns.
        auto self = getShared();
        if (handler_) handler_();
    };
    listener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { showLook(normal_); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_, this);
    return true;
}

// Tests in the button's own space, so its scale and rotation are accounted for; the edges count as
// inside.
bool HudButton::hit(engine::Vec2 world) const {
    const engine::Vec2 local = convertToNodeSpace(world);
    const engine::Size size = getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// While disabled the frame is left alone, so a touch still under way cannot overwrite the disabled
// look.
void HudButton::showLook(const std::string& frame) {
    if (enabled_) setSpriteFrame(frame.empty() ? normal_ : frame);
}

void HudButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) {
        setGrayscale(false);
        setSpriteFrame(normal_);
    } else if (!disabled_.empty()) {
        setSpriteFrame(disabled_);
    } else {
        setGrayscale(true);
    }
}
