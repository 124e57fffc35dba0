/*
 * Turns touches on a node into button looks and callbacks. The listener made in init() passes each
 * phase to an onTouch method, which updates tracking_ and highlighted_, switches the look through
 * the onPressState hooks and then reports to the caller. tracking_ holds from a claimed touch to
 * its release or cancel, and without it the later phases do nothing. Images and title are child
 * nodes reached through plain pointers, so replacing one means removing the old child and updating
 * its pointer.
 */
#include "engine/ui/Button.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {
constexpr int kImageZ = -3;
// One above the images, so the title lies over whichever look is showing.
constexpr int kTitleZ = -2;
}  // namespace

std::shared_ptr<Button> Button::create(std::string_view normal, std::string_view pressed,
                                       std::string_view disabled, TextureResType type) {
    auto button = std::make_shared<Button>();
    if (!button->init(normal, pressed, disabled, type)) {
        return nullptr;
    }
    return button;
}

Button::Button() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

bool Button::init(std::string_view normal, std::string_view pressed, std::string_view disabled,
                  TextureResType type) {
    // Only the normal image is required, since it gives the button its size. A pressed or disabled
    // image that is not found is logged, and the button works without it.
    if (!loadTextureNormal(normal, type)) {
        return false;
    }
    if (!pressed.empty()) {
        loadTexturePressed(pressed, type);
    }
    if (!disabled.empty()) {
        loadTextureDisabled(disabled, type);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The callbacks capture a plain this: the button owns the listener, so a shared pointer in
    // here would form a cycle and keep the button alive for good.
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                        this);
    // Runs after construction, so a subclass's override of the hook is the one called.
    onPressStateChangedToNormal();
    return true;
}

// The new sprite is made before the old one is removed, so a name that is not found leaves the
// slot and the look as they were.
bool Button::loadInto(Sprite*& slot, int z, std::string_view name, TextureResType type) {
    std::shared_ptr<Sprite> sprite = type == TextureResType::Plist
                                         ? Sprite::createWithSpriteFrameName(name)
                                         : Sprite::create(name);
    if (sprite == nullptr) {
        logError("Button: no image \"" + std::string(name) + "\"");
        return false;
    }
    if (slot != nullptr) {
        removeChild(slot);
    }
    slot = addChild(std::move(sprite), z);
    layoutParts();
    return true;
}

bool Button::loadTextureNormal(std::string_view name, TextureResType type) {
    normalLoaded_ = loadInto(normal_, kImageZ, name, type) || normalLoaded_;
    // Tells whether the button has a normal image at all: a failed replacement still gives true
    // while the earlier image is in place.
    return normal_ != nullptr;
}

bool Button::loadTexturePressed(std::string_view name, TextureResType type) {
    pressedLoaded_ = loadInto(pressed_, kImageZ, name, type) || pressedLoaded_;
    // Stays hidden unless a finger is on the button, in which case the new picture has to show at
    // once.
    if (pressed_ != nullptr && !highlighted_) {
        pressed_->setVisible(false);
    }
    return pressed_ != nullptr;
}

bool Button::loadTextureDisabled(std::string_view name, TextureResType type) {
    disabledLoaded_ = loadInto(disabled_, kImageZ, name, type) || disabledLoaded_;
    if (disabled_ != nullptr) {
        disabled_->setVisible(!enabled_);
    }
    return disabled_ != nullptr;
}

// Runs after each new image or title, because a new normal image can change the button's size and
// with it the centre of all parts. A 200 by 80 image puts them at (100, 40).
void Button::layoutParts() {
    if (normal_ != nullptr) {
        setContentSize(normal_->getContentSize());
    }
    const Vec2 centre{getContentSize().width * 0.5f, getContentSize().height * 0.5f};
    for (Node* part : {static_cast<Node*>(normal_), static_cast<Node*>(pressed_),
                       static_cast<Node*>(disabled_), static_cast<Node*>(title_)}) {
        if (part != nullptr) {
            part->setPosition(centre);
        }
    }
}

bool Button::isButtonPart(const Node* node) const {
    return node != nullptr &&
           (node == normal_ || node == pressed_ || node == disabled_ || node == title_);
}

std::size_t Button::getOwnChildrenCount() const {
    std::size_t count = 0;
    for (const auto& child : getChildren()) {
        count += isButtonPart(child.get()) ? 0 : 1;
    }
    return count;
}

// Leaves title_ null when no font is set or the label cannot be made, so callers check it again
// afterwards. Size and colour set before the first text are kept in the fields and applied here.
void Button::ensureTitle() {
    if (title_ != nullptr) {
        return;
    }
    if (titleFont_.empty()) {
        logWarning("Button: a title needs a font (setTitleFontName) before its text");
        return;
    }
    auto label = Label::createWithTTF("", titleFont_, titleSize_);
    if (label == nullptr) {
        return;
    }
    label->setColor(titleColor_);
    title_ = addChild(std::move(label), kTitleZ);
    layoutParts();
}

void Button::setTitleText(std::string_view text) {
    ensureTitle();
    if (title_ != nullptr) {
        title_->setString(text);
    }
}

std::string Button::getTitleText() const {
    return title_ != nullptr ? title_->getString() : "";
}

void Button::setTitleFontName(std::string_view fontFile) {
    // The string is copied before the assignment, so a view of titleFont_ itself, as
    // setTitleFontSize() passes, works too.
    titleFont_ = std::string(fontFile);
    if (title_ != nullptr) {
        // The text is read before the label is removed. With title_ null, setTitleText() then
        // builds a new label with the current font, size and colour.
        const std::string text = title_->getString();
        removeChild(title_);
        title_ = nullptr;
        setTitleText(text);
    }
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_ != nullptr) {
        setTitleFontName(titleFont_);
    }
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    if (title_ != nullptr) {
        title_->setColor(color);
    }
}

void Button::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    highlighted_ = false;
    // Ends a touch in progress without a Canceled report, and the remaining phases of that touch
    // are ignored.
    tracking_ = false;
    if (enabled_) {
        onPressStateChangedToNormal();
    } else {
        onPressStateChangedToDisabled();
    }
}

void Button::setSwallowTouches(bool swallow) {
    if (listener_ != nullptr) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Button::hitTest(Vec2 worldPoint) const {
    // In the button's own space the rectangle starts at (0, 0), whatever the anchor point or the
    // parents' positions.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{0, 0, getContentSize().width, getContentSize().height}.containsPoint(local);
}

void Button::report(TouchEventType type) {
    if (touchCallback_) {
        // The callback may remove the button: keep it alive until it returns.
        auto keep = getShared();
        touchCallback_(this, type);
    }
}

// A false return leaves the touch unclaimed and the button unchanged. State and look are set
// before the report, so the callback sees the pressed state, and nothing done after it can undo
// what the callback changes.
bool Button::onTouchBegan(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || !isVisibleInHierarchy() || !isRunning() ||
        !hitTest(touch->getLocation())) {
        return false;
    }
    tracking_ = true;
    highlighted_ = true;
    onPressStateChangedToPressed();
    report(TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    const bool inside = hitTest(touch->getLocation());
    // The look switches only when the finger crosses the edge, while Moved is reported for each
    // move.
    if (inside != highlighted_) {
        highlighted_ = inside;
        if (inside) {
            onPressStateChangedToPressed();
        } else {
            onPressStateChangedToNormal();
        }
    }
    report(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    // Cleared before any callback, so one that calls cancelTrackedTouch() finds no touch in
    // progress and this release is not reported as Canceled as well.
    tracking_ = false;
    const bool inside = hitTest(touch->getLocation());
    highlighted_ = false;
    auto keep = getShared();
    if (enabled_) {
        onPressStateChangedToNormal();
    }
    if (inside) {
        releaseUpEvent();
    } else {
        report(TouchEventType::Canceled);
    }
}

void Button::onTouchCancelled() {
    if (!tracking_) {
        return;
    }
    cancelTrackedTouch();
}

void Button::cancelTrackedTouch() {
    if (!tracking_) {
        return;
    }
    // Both flags are cleared before the report, so a second call from inside the callback returns
    // early and Canceled goes out once.
    tracking_ = false;
    highlighted_ = false;
    if (enabled_) {
        onPressStateChangedToNormal();
    }
    report(TouchEventType::Canceled);
}

void Button::releaseUpEvent() {
    // report() holds the button only until its own callback returns. clickCallback_ is read after
    // that, so this method needs a hold of its own.
    auto keep = getShared();
    report(TouchEventType::Ended);
    if (clickCallback_) {
        clickCallback_(this);
    }
}

void Button::onPressStateChangedToNormal() {
    if (normal_ != nullptr) {
        normal_->setVisible(true);
        // Undoes the grey that the disabled look puts on the normal image when there is no
        // disabled image.
        normal_->setGrayscale(false);
    }
    if (pressed_ != nullptr) {
        pressed_->setVisible(false);
    }
    if (disabled_ != nullptr) {
        disabled_->setVisible(false);
    }
}

void Button::onPressStateChangedToPressed() {
    // Without a pressed image the normal one stays: no zoom, no tint.
    if (normal_ != nullptr) {
        normal_->setVisible(!pressedLoaded_);
        normal_->setGrayscale(false);
    }
    if (pressed_ != nullptr) {
        pressed_->setVisible(true);
    }
    if (disabled_ != nullptr) {
        disabled_->setVisible(false);
    }
}

// With a disabled image, that image replaces the normal one. Without it the normal image stays
// visible and is greyed, and the other two hooks take the grey off again.
void Button::onPressStateChangedToDisabled() {
    if (pressed_ != nullptr) {
        pressed_->setVisible(false);
    }
    if (disabledLoaded_ && disabled_ != nullptr) {
        disabled_->setVisible(true);
        if (normal_ != nullptr) {
            normal_->setVisible(false);
        }
    } else if (normal_ != nullptr) {
        normal_->setVisible(true);
        normal_->setGrayscale(true);
    }
}

}  // namespace engine
