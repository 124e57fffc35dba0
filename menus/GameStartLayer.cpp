/*
 * Runs the start screen, where the player picks one of three modes on a carousel and goes on to
 * level selection. init builds the parts and parks the controls off screen;
 * onEnterTransitionDidFinish flies them in and fills the texts. A swipe or an arrow turns the
 * carousel, whose page then drives changeModeHelper (texts and blurred backdrop) and
 * progressAction (the bar), in that order. The start button or a tap on the carousel leads to
 * replaceToLevel, which stores the choice in GameData and flies the parts out. The custom event
 * raised during that flight makes getCustom swap the scene.
 */
#include "menus/GameStartLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "audio/MySound.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Texture2D.h"
#include "menus/GameAboutLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/MyPage.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"
#include "widgets/MyMoveTo.h"

namespace {

using A = AssetCatalog;

constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kModeColour{140, 140, 140, 255};
constexpr engine::Color4B kProgressColour{100, 100, 100, 255};
constexpr std::string_view kEvent = "GameStartLayer";

// Modes are 1 to 3 and index arrays as mode - 1, so any other value, such as 0 or 4, becomes mode
// 1 before it can index out of range.
int validMode(int mode) {
    return mode >= 1 && mode <= 3 ? mode : 1;
}

// Anything but 2 or 3 gets the normal mode's total, which agrees with validMode falling back to
// mode 1.
int levelTotalOf(int mode) {
    switch (mode) {
        case 2:
            return C::kCopyLevelTot;
        case 3:
            return C::kDoubleLevelTot;
        default:
            return C::kNormalLevelTot;
    }
}

std::shared_ptr<engine::FiniteTimeAction> easedMove(float seconds, engine::Vec2 to) {
    return engine::EaseExponentialOut::create(engine::MoveTo::create(seconds, to));
}

// Calls `handler` when a touch that began on `button` is released on it.
engine::TextLook textLook(std::string text, int size, engine::Color4B colour, int outline = 0,
                          engine::Color4B outlineColour = kWhite) {
    engine::TextLook look;
    look.text = std::move(text);
    look.fontFile = std::string(A::kFont);
    look.fontSize = size;
    look.textColor = colour;
    look.outline = outline;
    look.outlineColor = outline > 0 ? outlineColour : engine::Color4B{0, 0, 0, 255};
    return look;
}

engine::TextLook startLook() {
    return textLook(C::getStringFromDictionary("start"), 40, kWhite, 1);
}

// `mode` indexes kModeNames unchecked, so callers pass 1 to 3.
engine::TextLook modeLook(int mode) {
    return textLook(C::getStringFromDictionary(A::kModeNames[mode - 1]), 100, kModeColour, 15);
}

// The progress line of a mode, "Solved 4 / 90", written into `text`: the carousel changes it
// on a swipe, in a frame that must not allocate.
std::string_view formatProgress(int mode, std::span<char, 128> text) {
    const int progress = GameData::getProgress(mode);
    const int levelTotal = levelTotalOf(mode);
    // Progress is the next level to clear, so one less is done: progress 5 of 90 gives 4. Progress
    // 0 marks a finished mode and gives the full total.
    const int done = progress == 0 ? levelTotal : progress - 1;
    const int written =
        std::snprintf(text.data(), text.size(), "%s %d / %d",
                      C::getStringFromDictionary("progress").c_str(), done, levelTotal);
    // snprintf returns the length it wanted to write, or a negative value on failure, so the
    // length is held between 0 and 127. The view points into `text` and is valid only as long as
    // that buffer.
    return {text.data(), std::min(static_cast<std::size_t>(std::max(written, 0)), text.size() - 1)};
}

engine::TextLook progressLook(int mode) {
    std::array<char, 128> text{};
    // The text is copied into a string because the buffer ends with this function.
    return textLook(std::string(formatProgress(mode, text)), 48, kProgressColour);
}

engine::TextLook hintLook() {
    return textLook(C::getStringFromDictionary("mode_hint"), 80, kWhite);
}

// A white label centred on a button.
void labelButton(MyButton* button, const engine::TextLook& look) {
    if (!button) return;
    auto label = engine::Label::createWithLook(look);
    if (!label) return;
    const engine::Size size = button->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Fitted before the move below, which leaves `label` empty.
    ScreenLayout::fitOn(label.get(), button);
    button->addChild(std::move(label));
}

}  // namespace

std::shared_ptr<engine::Scene> GameStartLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("GameStartLayer");
    if (!scene->addChild(GameStartLayer::create())) return nullptr;
    return scene;
}

std::shared_ptr<GameStartLayer> GameStartLayer::create() {
    auto layer = std::make_shared<GameStartLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameStartLayer::~GameStartLayer() {
    removeCustomListener();
}

// Uses the same look helpers as init and makeTutorials, so the looks listed here match the labels
// built later; a change to a text, size or outline belongs in the helper.
std::vector<engine::TextLook> GameStartLayer::labelsAhead() {
    // Every mode's name and progress: the carousel can show any of them.
    std::vector<engine::TextLook> looks{startLook()};
    for (int mode = 1; mode <= 3; ++mode) {
        looks.push_back(modeLook(mode));
        looks.push_back(progressLook(mode));
    }
    if (isModeHintDue()) looks.push_back(hintLook());
    return looks;
}

// The hint is due while it has not been dismissed, mode 1 has passed the help level, and modes 2
// and 3 both still stand at their first level. removeTutorials sets the flag that ends it for
// good.
bool GameStartLayer::isModeHintDue() {
    return !GameData::getHaveModeHelp() && GameData::getProgress(1) > C::kModeHelpLevel &&
           GameData::getProgress(2) == 1 && GameData::getProgress(3) == 1;
}

bool GameStartLayer::init() {
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;
    screenCentre = {w * 0.5f, h * 0.5f};
    carouselCentre = {w * 0.5f, h * 0.56f};
    startButtonPoint = {w * 0.5f, h * 0.12f};
    modeLabelPoint = {w * 0.5f, h * 0.84f};
    progressGroupPoint = {w * 0.5f, h * 0.3f};
    // A tenth of the width, handed to the carousel below: 108 on a screen 1080 wide.
    switchThreshold = w * 0.1f;
    tapTolerance = 15;
    // Only touches that begin between these two heights can drag the carousel; with a height of
    // 1920 that is 672 to 1440.
    dragBandBottom = h * 0.35f;
    dragBandTop = h * 0.75f;
    startMode = validMode(GameData::getMode());
    requestedMode = startMode;
    // Here `m` is the array index, 0 to 2; in the later methods `m` is the mode itself, 1 to 3.
    const int m = startMode - 1;

    // Three full-screen pictures are stacked: the sharp one in front, blurA behind it and blurB at
    // the back. changeModeHelper fades the front blur to uncover the other, then swaps their
    // depths.
    blurA = addChild(engine::Sprite::create(A::kBlurBackgrounds[m]), -1);
    blurB = addChild(engine::Sprite::create(A::kBlurBackgrounds[m]), -2);
    background = addChild(engine::Sprite::create(A::kBackgrounds[m]), 0);
    // One frame per mode is prepared now, so a mode change only has to swap frames. An entry stays
    // empty if its texture fails to load, and changeModeHelper then sets the texture by name.
    for (std::size_t i = 0; i < blurFrames.size(); ++i) {
        if (auto texture = engine::TextureCache::getInstance().addImage(A::kBlurBackgrounds[i])) {
            const engine::Rect whole{0, 0, static_cast<float>(texture->width()),
                                     static_cast<float>(texture->height())};
            blurFrames[i] = engine::SpriteFrame::create(std::move(texture), whole);
        }
    }
    for (engine::Sprite* picture : {blurA, blurB, background}) {
        if (!picture) continue;
        C::fitBackground(picture);
        picture->setPosition(screenCentre);
    }
    modeName = C::getStringFromDictionary(A::kModeNames[m]);

    if (auto frame = engine::Sprite::createWithSpriteFrameName(A::kIllustrations[0]))
        illustrationSize = frame->getContentSize();
    if (auto page = MyPage::create()) {
        page->createPage(startMode, carouselCentre, illustrationSize.width * 0.5f, switchThreshold,
                         tapTolerance);
        carousel = addChild(std::move(page));
    }

    aboutButton = addChild(MyButton::create("about_button_a.png", "about_button_b.png", ""));
    if (aboutButton) {
        aboutButton->setAnchorPoint({0, 0.5f});
        aboutButton->setPosition(0, ScreenLayout::fromTop(0.91f));
        onEnded(aboutButton, [this] { onAboutTouch(); });
    }
    startButton = addChild(MyButton::create("green_button_a.png", "green_button_b.png", ""));
    if (startButton) {
        startButton->setPosition(startButtonPoint);
        labelButton(startButton, startLook());
        onEnded(startButton, [this] { onStartTouch(); });
    }
    leftArrow =
        addChild(MyButton::create("side_left_button_a.png", "side_left_button_b.png", ""), 1);
    if (leftArrow) {
        // The side margin is half of what the illustration leaves free, and the arrow's centre
        // sits in the middle of it, hence a quarter. With a width of 1080 and an illustration of
        // 600 the left arrow is at 120 and the right one at 960.
        leftArrow->setPosition((w - illustrationSize.width) * 0.25f, h * 0.56f);
        onEnded(leftArrow, [this] { onSideLeftTouch(); });
    }
    rightArrow =
        addChild(MyButton::create("side_right_button_a.png", "side_right_button_b.png", ""), 1);
    if (rightArrow) {
        const float leftX = (w - illustrationSize.width) * 0.25f;
        rightArrow->setPosition(w - leftX, h * 0.56f);
        onEnded(rightArrow, [this] { onSideRightTouch(); });
    }

    modeLabel = addChild(engine::Label::createWithLook(modeLook(startMode)));
    if (modeLabel) {
        modeLabel->setPosition(modeLabelPoint);
    }

    progressGroup = addChild(engine::Node::create());
    progressGroup->setPosition(progressGroupPoint);
    progressGroup->setCascadeOpacityEnabled(true);
    progressBarBack =
        progressGroup->addChild(engine::Sprite::createWithSpriteFrameName("progress_bar_1.png"));
    progressBar = progressGroup->addChild(engine::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName("progress_bar_2.png")));
    if (progressBar) {
        progressBar->setType(engine::ProgressTimer::Type::Bar);
        // A midpoint at the left with change along x only makes the bar grow from left to right at
        // full height.
        progressBar->setMidpoint({0, 0});
        progressBar->setBarChangeRate({1, 0});
    }
    // Measured with a one-line stand-in; the mode's text comes once the scene has entered.
    engine::TextLook stand = progressLook(startMode);
    stand.text = "1";
    progressText = progressGroup->addChild(engine::Label::createWithLook(stand));
    if (progressText) {
        // One line height below the group's origin, where the bar lies.
        progressText->setPosition(0, -progressText->getContentSize().height);
    }

    // Off screen until the scene has entered.
    if (aboutButton) aboutButton->setPositionX(-aboutButton->getContentSize().width);
    // Only y changes, so x stays at its resting value. layerInAction brings these parts back to
    // the points computed at the top, and the carousel to the origin.
    for (engine::Node* part :
         {static_cast<engine::Node*>(startButton), progressGroup,
          static_cast<engine::Node*>(modeLabel), static_cast<engine::Node*>(carousel)}) {
        if (part) part->setPositionY(-h);
    }
    if (leftArrow) {
        // The resting place has to be saved before the arrow is moved away, as layerInAction flies
        // it back to this point.
        leftArrowHome = leftArrow->getPosition();
        leftArrow->setPositionY(-h);
    }
    if (rightArrow) {
        rightArrowHome = rightArrow->getPosition();
        rightArrow->setPositionY(-h);
    }

    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    touchListener = engine::EventListenerTouchOneByOne::create();
    // Touches in the drag band must still reach the arrow buttons lying in it, so this listener
    // does not swallow them.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        onTouchMoved(touch->getDelta().x);
    };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    // A cancelled touch only resets the carousel; mode, texts and bar stay as they are.
    touchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        if (carousel) carousel->cancelAction();
    };
    events.addEventListenerWithSceneGraphPriority(touchListener, this);
    // The callback holds a bare `this`, so the listener must be gone before the layer is. onExit
    // and the destructor both see to it.
    customListener =
        events.addCustomEventListener(kEvent, [this](engine::EventCustom*) { getCustom(); });
    // The screen cannot work without its carousel, so create() then returns null; other parts may
    // be missing and are checked where they are used.
    return carousel != nullptr;
}

void GameStartLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    layerInAction();
    // Must come before progressAction, which computes the bar from the progress and levelTotal set
    // here.
    initializeByCurrentMode();
    progressAction();
    if (isModeHintDue()) {
        if (auto shield = LayerShield::create()) {
            // Outlasts the hint's entrance: makeTutorials runs at 0.9 s and its text has arrived
            // 0.8 s later, at 1.7 s.
            shield->setLifeTime(2.0f);
            addChild(std::move(shield), 9);
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(0.9f),
                                           engine::CallFunc::create([this] { makeTutorials(); })));
    }
    // Lasts as long as the fly-in, whose longest moves take animationTime.
    if (auto shield = LayerShield::create()) {
        shield->setLifeTime(animationTime);
        addChild(std::move(shield), 2);
    }
}

void GameStartLayer::onExit() {
    removeCustomListener();
    engine::Layer::onExit();
}

void GameStartLayer::removeCustomListener() {
    // May be called repeatedly: getCustom, onExit and the destructor all use it, and the cleared
    // pointer turns later calls into no-ops.
    if (!customListener) return;
    engine::Director::getInstance().getEventDispatcher().removeEventListener(customListener);
    customListener = nullptr;
}

void GameStartLayer::layerInAction() {
    const float a = animationTime;
    // Fading the sharp picture out uncovers the blurred one behind it; layerOutAction reverses
    // this.
    if (background) background->runAction(engine::FadeOut::create(a * 0.16f));
    if (aboutButton) {
        // Waits for the first half and moves in the second, so it finishes together with the
        // longer moves.
        aboutButton->runAction(
            engine::Sequence::create(engine::DelayTime::create(a * 0.5f),
                                     easedMove(a * 0.5f, {0, ScreenLayout::fromTop(0.91f)})));
    }
    if (startButton) startButton->runAction(easedMove(a, startButtonPoint));
    if (progressGroup) progressGroup->runAction(easedMove(a, progressGroupPoint));
    if (modeLabel) modeLabel->runAction(easedMove(a, modeLabelPoint));
    if (leftArrow) leftArrow->runAction(easedMove(a * 0.8f, leftArrowHome));
    if (rightArrow) rightArrow->runAction(easedMove(a * 0.8f, rightArrowHome));
    if (carousel) carousel->runAction(easedMove(a, {0, 0}));
}

void GameStartLayer::initializeByCurrentMode() {
    // The carousel's page is the authority on the shown mode; startMode only stands in when there
    // is no carousel.
    const int m = validMode(carousel ? carousel->getNowPage() : startMode);
    progress = GameData::getProgress(m);
    levelTotal = levelTotalOf(m);
    modeName = C::getStringFromDictionary(A::kModeNames[m - 1]);
    if (modeLabel) modeLabel->setString(modeName);
    if (progressText) {
        std::array<char, 128> text{};
        progressText->setString(formatProgress(m, text));
    }
}

void GameStartLayer::progressAction() {
    if (!progressBar) return;
    // Progress 5 of 90 fills 4 * 100 / 90, about 4.4 percent; progress 1 leaves the bar empty and
    // 0 fills it.
    const float percentage =
        progress == 0 ? 100.0f
                      : static_cast<float>(progress - 1) * 100.0f / static_cast<float>(levelTotal);
    // A fill still running from an earlier change would compete with the new one, so it is stopped
    // and the bar restarts from empty.
    progressBar->stopAllActions();
    progressBar->setPercentage(0);
    progressBar->runAction(
        engine::EaseSineOut::create(engine::ProgressTo::create(animationTime, percentage)));
}

engine::Sprite* GameStartLayer::getShownBlur() const {
    // During a cross-fade this is already the incoming picture, although it still lies behind the
    // fading one.
    return blurToggle == 0 ? blurA : blurB;
}

void GameStartLayer::changeModeHelper(int mode) {
    mode = validMode(mode);
    // Recorded even while a fade runs, so the callback below can catch up. Going from mode 1 to 2
    // and on to 3 within half a second finishes the fade to 2, then starts one to 3.
    requestedMode = mode;
    // One fade at a time: the two sprites are both in use until it ends, and changing the toggle
    // midway would make the callback swap the wrong ones.
    if (blurIdle && blurA && blurB) {
        blurIdle = false;
        blurToggle = 1 - blurToggle;
        engine::Sprite* incoming = blurToggle == 1 ? blurB : blurA;
        engine::Sprite* outgoing = blurToggle == 1 ? blurA : blurB;
        if (const auto& frame = blurFrames[static_cast<std::size_t>(mode - 1)])
            incoming->setSpriteFrame(frame);
        else
            incoming->setTexture(A::kBlurBackgrounds[mode - 1]);
        C::fitBackground(incoming);
        // The incoming picture is opaque and lies behind, so fading only the outgoing one gives a
        // cross-fade without the screen darkening.
        outgoing->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.5f),
                                     // Small enough a capture to be kept inside the callback:
                                     // the toggle cannot change until this fade has ended.
                                     engine::CallFunc::create([this, mode] {
                                         engine::Sprite* cameIn = blurToggle == 1 ? blurB : blurA;
                                         engine::Sprite* wentOut = blurToggle == 1 ? blurA : blurB;
                                         // The faded picture goes to the back and becomes opaque
                                         // again there, hidden by the other, ready to be the next
                                         // incoming one.
                                         wentOut->setLocalZOrder(-2);
                                         wentOut->setOpacity(255);
                                         cameIn->setLocalZOrder(-1);
                                         // Must be set before the catch-up call, which would
                                         // otherwise only record its request and start no fade.
                                         blurIdle = true;
                                         // Caught up with the last mode asked for while this fade
                                         // ran.
                                         if (requestedMode != mode) changeModeHelper(requestedMode);
                                     })));
    }
    // Outside the fade check, so the texts follow each change at once even when the backdrop lags
    // behind.
    initializeByCurrentMode();
}

bool GameStartLayer::onTouchBegan(engine::Vec2 at) {
    // Returning false drops the touch: its moves and its end are then not delivered here.
    if (at.y < dragBandBottom || at.y > dragBandTop || !carousel) return false;
    carousel->beganAction(at);
    accumulatedDrag = 0;
    return true;
}

void GameStartLayer::onTouchMoved(float dx) {
    accumulatedDrag += dx;
    // The carousel follows at 0.45 of the finger's travel, while the undamped sum goes to
    // endAction: a drag of 100 moves it 45 but counts as 100.
    if (carousel) carousel->moveAction(dx * 0.45f);
}

void GameStartLayer::onTouchEnded() {
    if (!carousel) return;
    // A true result is treated as a page change, and the new page is read afterwards. With the
    // hint showing, such a swipe dismisses it, while a plain tap does nothing.
    if (carousel->endAction(accumulatedDrag)) {
        changeModeHelper(carousel->getNowPage());
        progressAction();
        if (hintShowing) removeTutorials();
    } else if (carousel->isTapped() && !hintShowing) {
        MySound::playEffect(A::kSoundButton);
        replaceToLevel();
    }
}

void GameStartLayer::onSideLeftTouch() {
    if (!carousel) return;
    carousel->scrollLeft();
    changeModeHelper(carousel->getNowPage());
    progressAction();
}

void GameStartLayer::onSideRightTouch() {
    if (!carousel) return;
    carousel->scrollRight();
    changeModeHelper(carousel->getNowPage());
    progressAction();
}

void GameStartLayer::onStartTouch() {
    replaceToLevel();
}

void GameStartLayer::onAboutTouch() {
    addChild(GameAboutLayer::create(), 2);
}

void GameStartLayer::replaceToLevel() {
    // The start button and a tap on the carousel both lead here, so the flag keeps a second touch
    // from starting the exit twice.
    if (leaving) return;
    leaving = true;
    addChild(LayerShield::create(), 2);
    const int m = validMode(carousel ? carousel->getNowPage() : startMode);
    // Mode and last level must be stored before the exit starts, because the level screen built in
    // getCustom takes its mode and first page from them.
    GameData::setMode(m);
    const int p = GameData::getProgress(m);
    // A mode with progress 5 opens at level 5; a finished mode, with progress 0, opens at its last
    // level.
    GameData::setLastLevel(p == 0 ? GameData::getLevelTot(m) : p);
    layerOutAction();
}

void GameStartLayer::layerOutAction() {
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;
    const float a = animationTime;
    const int m = validMode(carousel ? carousel->getNowPage() : startMode);
    if (background) {
        // A fade-out left over from the entrance would work against the fade-in started below.
        background->stopAllActions();
        // The sharp picture still shows the mode the screen started with, so it is changed to the
        // chosen one before it fades in.
        background->setTexture(A::kBackgrounds[m - 1]);
        C::fitBackground(background);
        background->runAction(engine::FadeIn::create(a * 0.16f));
    }
    if (aboutButton)
        aboutButton->runAction(easedMove(a, {-w * 0.5f, ScreenLayout::fromTop(0.91f)}));
    for (engine::Node* part : {static_cast<engine::Node*>(startButton), progressGroup,
                               static_cast<engine::Node*>(modeLabel)}) {
        if (part) part->runAction(easedMove(a, {part->getPositionX(), 2 * h}));
    }
    for (MyButton* arrow : {leftArrow, rightArrow}) {
        if (arrow) arrow->runAction(easedMove(a * 0.8f, {arrow->getPositionX(), 2 * h}));
    }
    if (carousel) {
        // The carousel leaves with MyMoveTo instead of the plain move used for the others: its
        // flight raises the event that leads to getCustom and the scene change.
        carousel->runAction(engine::EaseExponentialOut::create(MyMoveTo::create(a, {0, 2 * h})));
    }
}

void GameStartLayer::getCustom() {
    // The carousel's move keeps raising the event until it ends; only the first counts.
    removeCustomListener();
    if (auto scene = GameLevelLayer::createScene())
        engine::Director::getInstance().replaceScene(std::move(scene));
}

void GameStartLayer::makeTutorials() {
    if (hintShowing) return;
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;
    hintShowing = true;
    // Disabled until removeTutorials, so the hint cannot be left through these buttons.
    if (aboutButton) aboutButton->setTouchEnabled(false);
    if (startButton) startButton->setTouchEnabled(false);

    auto shade = engine::LayerColor::create({0, 0, 0, 153});
    auto window = engine::Node::create();
    const auto& insets = A::kHelpBoxInsets;
    if (auto frame = engine::Scale9Sprite::create(
            A::kHelpBox, engine::Rect{insets[0], insets[1], insets[2], insets[3]})) {
        const engine::Vec2 low{w * 0.042f, h * 0.33f}, high{w * 0.958f, h * 0.79f};
        frame->setContentSize({high.x - low.x, high.y - low.y});
        frame->setPosition((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
        window->addChild(std::move(frame));
    }
    auto clip = engine::ClippingNode::create(std::move(window));
    // Inverted clipping draws the shade everywhere except where the window frame is, leaving a lit
    // opening around the carousel. The threshold makes only the frame's pixels with alpha above
    // one half cut the hole.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->setCascadeOpacityEnabled(true);
    // Starts invisible; opacity cascades to the shade, so one fade on the clip brings it in.
    clip->setOpacity(0);
    clip->addChild(std::move(shade));
    hintOverlay = addChild(std::move(clip), 2);
    hintOverlay->runAction(engine::FadeIn::create(0.3f));

    const engine::Vec2 from{2 * w / 3 + 122.5f, h * 0.57f - 90};
    const engine::Vec2 to{w / 3 + 122.5f, h * 0.57f - 90};
    hintHand = addChild(engine::Sprite::createWithSpriteFrameName("hand.png"), 3);
    if (hintHand) {
        hintHand->setScale(1.2f);
        hintHand->setOpacity(0);
        hintHand->setPosition(from);
        // Seconds for a third of the width at 450 units a second: 360 units take 0.8 s on a screen
        // 1080 wide.
        const float travel = std::hypot(to.x - from.x, to.y - from.y) / 450.0f;
        engine::Sprite* hand = hintHand;
        hintHand->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.7f), engine::CallFunc::create([hand, from, to, travel] {
                // An endless action cannot be a step of a sequence, so it is started from a
                // callback after the delay. Each round shows the hand, shrinks it like a press,
                // slides it left, fades it out, waits, then restores size and place.
                hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::CallFunc::create([hand] { hand->setOpacity(255); }),
                    engine::ScaleTo::create(0.25f, 1.0f), engine::MoveTo::create(travel, to),
                    engine::FadeOut::create(0.3f), engine::DelayTime::create(0.9f),
                    engine::ScaleTo::create(0.0f, 1.2f), engine::Place::create(from))));
            })));
    }
    hintText = addChild(engine::Label::createWithLook(hintLook()), 5);
    if (hintText) {
        hintText->setOpacity(0);
        // Starts 75 left of centre because the entrance moves it 75 to the right.
        hintText->setPosition(w * 0.5f - 75, h / 5);
        // The text is 75 off centre at the start and again when removeTutorials slides it away, so
        // that much is kept free on both sides along with the padding.
        ScreenLayout::fitWidth(hintText, w - 2.0f * (75 + ScreenLayout::kTextPadding));
        hintText->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.4f),
                                     engine::Spawn::create(engine::MoveBy::create(0.4f, {75, 0}),
                                                           engine::FadeIn::create(0.4f))));
    }
}

void GameStartLayer::removeTutorials() {
    // Stored first, so isModeHintDue is false from here on and the hint does not return on the
    // next visit.
    GameData::setHaveModeHelp(true);
    GameData::setHaveModeHelpBox(true);
    hintShowing = false;
    if (aboutButton) aboutButton->setTouchEnabled(true);
    if (startButton) startButton->setTouchEnabled(true);
    if (hintText) {
        hintText->stopAllActions();
        hintText->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.4f, {75, 0}),
                                                           engine::FadeOut::create(0.4f)),
                                     engine::RemoveSelf::create()));
    }
    if (hintHand) {
        // Ends the endless swipe; the hand goes at once, while the text and shade fade out and
        // then remove themselves.
        hintHand->stopAllActions();
        hintHand->removeFromParent();
    }
    if (hintOverlay) {
        hintOverlay->stopAllActions();
        hintOverlay->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    // The text and overlay outlive these pointers only until their fades end, so nothing may reach
    // them through the members after this.
    hintText = nullptr;
    hintHand = nullptr;
    hintOverlay = nullptr;
}
