#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// A push button with three looks (normal, pressed, disabled) and an optional title. It takes
// a touch that begins inside it, shows the pressed look while the finger stays inside, and on
// release inside calls the touch callback (Ended) and then the click callback; a release
// outside reports Canceled. The looks are virtual hooks, so a game button can replace them;
// the default looks never zoom. Images and title are children at negative z-orders, below
// anything the caller adds (isButtonPart tells them apart).
class Button : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    // Where image names are looked up.
    enum class TextureResType { Local, Plist };  // an image file, or a sprite-sheet frame
    using TouchCallback = std::function<void(Button* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Button* sender)>;

    // Null when the normal image cannot be found; empty pressed or disabled names mean none.
    static std::shared_ptr<Button> create(std::string_view normal, std::string_view pressed = {},
                                          std::string_view disabled = {},
                                          TextureResType type = TextureResType::Local);

    Button();

    // For subclasses' factories: loads the images and registers the touch listener.
    bool init(std::string_view normal, std::string_view pressed, std::string_view disabled,
              TextureResType type);
    bool loadTextureNormal(std::string_view name, TextureResType type);
    bool loadTexturePressed(std::string_view name, TextureResType type);
    bool loadTextureDisabled(std::string_view name, TextureResType type);

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Disabled: the disabled look, and touches are ignored.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Touch handling alone, the look unchanged.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isHighlighted() const { return highlighted_; }
    // Whether a claimed touch stops here (the default) or also reaches widgets behind, such
    // as a page view that may turn the touch into a swipe.
    void setSwallowTouches(bool swallow);
    // Takes back a touch in progress (a page view started swiping): Canceled is reported and
    // the rest of that touch is ignored.
    void cancelTrackedTouch();
    bool isTrackingTouch() const { return tracking_; }

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }
    bool isNormalImageLoaded() const { return normalLoaded_; }
    bool isPressedImageLoaded() const { return pressedLoaded_; }
    bool isDisabledImageLoaded() const { return disabledLoaded_; }

    // Title: made on first use, centred on the button.
    void setTitleText(std::string_view text);
    std::string getTitleText() const;
    void setTitleFontName(std::string_view fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(Color3B color);
    Label* getTitleRenderer() const { return title_; }

    // True for the button's own images and title, false for what callers added.
    bool isButtonPart(const Node* node) const;
    std::size_t getOwnChildrenCount() const;

    // Inside the button's content rectangle (world point).
    virtual bool hitTest(Vec2 worldPoint) const;

protected:
    virtual void onPressStateChangedToNormal();
    virtual void onPressStateChangedToPressed();
    virtual void onPressStateChangedToDisabled();
    // A touch the button took was released inside it: reports Ended, then the click.
    virtual void releaseUpEvent();

private:
    bool loadInto(Sprite*& slot, int z, std::string_view name, TextureResType type);
    void layoutParts();
    void ensureTitle();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    void report(TouchEventType type);

    Sprite* normal_ = nullptr;               // normal look (child)
    Sprite* pressed_ = nullptr;              // pressed look (child)
    Sprite* disabled_ = nullptr;             // disabled look (child)
    Label* title_ = nullptr;                 // optional title (child)
    bool normalLoaded_ = false;              // a normal image was given
    bool pressedLoaded_ = false;             // a pressed image was given
    bool disabledLoaded_ = false;            // a disabled image was given
    std::string titleFont_;                  // font of the title
    float titleSize_ = 30;                   // point size of the title
    Color3B titleColor_ = Color3B::white();  // title colour
    bool enabled_ = true;                    // takes touches and shows normal/pressed looks
    bool touchEnabled_ = true;               // takes touches at all
    bool highlighted_ = false;               // pressed look shown for a touch inside
    bool tracking_ = false;                  // a touch of ours is in progress
    std::shared_ptr<EventListenerTouchOneByOne> listener_;  // our touch listener
    TouchCallback touchCallback_;                           // every phase
    ClickCallback clickCallback_;                           // release inside
};

}  // namespace engine
