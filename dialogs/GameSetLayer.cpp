/*
 * Builds the in-level settings overlay with its music and sound switches and a quit button, and
 * slides the controls in from the left and out to the right. A switch stores its new value at
 * once, so closing has nothing to save. The close button and a tap beside the controls both go
 * through resumeAndClose, which starts the play time again before the closing animation. Quitting
 * takes another path: it replaces the whole scene and runs no closing animation.
 */
#include "dialogs/GameSetLayer.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "audio/MySound.h"
#include "core/board/MyGame.h"
#include "dialogs/CloseIcon.h"
#include "dialogs/OverlayTouches.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/ControlSwitch.h"
#include "ingame/GamingLayer.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

GameSetLayer* GameSetLayer::set_layer = nullptr;

namespace {

const engine::Color4B kWhite{255, 255, 255, 255};

// Both switches share this look. Their built-in labels are blank, because the words stand beside
// them as labels of the overlay.
std::shared_ptr<engine::ControlSwitch> makeSwitch() {
    return engine::ControlSwitch::create(AssetCatalog::kSwitchMask, AssetCatalog::kSwitchOn,
                                         AssetCatalog::kSwitchOff, AssetCatalog::kSwitchThumb,
                                         engine::Label::createWithTTF("", AssetCatalog::kFont, 30),
                                         engine::Label::createWithTTF("", AssetCatalog::kFont, 30));
}

}  // namespace

// Returns null when init fails; the half-built layer is destroyed here and its destructor clears
// set_layer.
std::shared_ptr<GameSetLayer> GameSetLayer::create(engine::Vec2 closePos, GamingLayer* hud) {
    auto layer = std::make_shared<GameSetLayer>();
    if (!layer->init(closePos, hud)) return nullptr;
    return layer;
}

// These places are worked out once and used by init and by slidingControls, so a control's resting
// place is changed here.
GameSetLayer::GameSetLayer() {
    // Laid out over the board: the switches, their labels and the quit button keep their 9:16
    // distances from one another and go where the board goes, whatever the screen's shape.
    switchPosition = {ScreenLayout::fromCentre(0.35f), ScreenLayout::inBlock(0.6f)};
    quitPosition = {ScreenLayout::fromCentre(0.5f), ScreenLayout::inBlock(0.38f)};
    // The sound row lies this far below the music row; a reference height of 1000 would give 110.
    rowGap = 0.11f * ScreenLayout::kReference.height;
    labelX = ScreenLayout::fromCentre(0.57f);
}

GameSetLayer::~GameSetLayer() {
    // Clears the pointer only if no newer overlay has replaced it.
    if (set_layer == this) set_layer = nullptr;
}

// Unlike a purely decorative part, every control here is required: the slide animations use all
// five without a null check, so init fails if one cannot be made.
bool GameSetLayer::init(engine::Vec2 closePos, GamingLayer* owner) {
    set_layer = this;
    closeButtonPosition = closePos;
    hud = owner;

    dimLayer = addChild(engine::LayerColor::create({0, 0, 0, 153}), -1);
    if (!dimLayer) return false;

    closeButton = addChild(MyButton::create("set_button.png", "set_button.png", ""));
    if (!closeButton) return false;
    closeButton->setPosition(closeButtonPosition);
    closeButton->addTouchEventListener([this](engine::Button*, engine::Button::TouchEventType t) {
        if (t == engine::Button::TouchEventType::Ended) onContinueTouch();
    });
    bars = CloseIcon::addBars(closeButton);
    barOffset = CloseIcon::barOffset(bars);
    CloseIcon::morphToCross(bars, barOffset);

    // The state is set before the callback is bound: setting it must not count as a change.
    musicSwitch = addChild(makeSwitch());
    soundSwitch = addChild(makeSwitch());
    if (!musicSwitch || !soundSwitch) return false;
    musicSwitch->setOn(GameData::getIsBgm());
    musicSwitch->setPosition(switchPosition);
    musicSwitch->setValueChangedCallback([this](engine::ControlSwitch* s) { musicChanged(s); });
    soundSwitch->setOn(GameData::getIsEffect());
    soundSwitch->setPosition(switchPosition.x, switchPosition.y - rowGap);
    soundSwitch->setValueChangedCallback([this](engine::ControlSwitch* s) { soundsChanged(s); });

    musicLabel = addChild(engine::Label::createWithTTF(C::getStringFromDictionary("music_label"),
                                                       AssetCatalog::kFont, 70));
    soundLabel = addChild(engine::Label::createWithTTF(C::getStringFromDictionary("sounds_label"),
                                                       AssetCatalog::kFont, 70));
    // Checked before the lines below read the label widths.
    for (engine::Label* label : {musicLabel, soundLabel}) {
        if (!label) return false;
        label->setTextColor(kWhite);
    }
    // labelX is the left edge of the text, while a label is placed by its centre, so half its
    // width is added: a label 200 wide is centred at labelX + 100. Both texts thus line up on the
    // left in any language.
    musicLabel->setPosition(labelX + 0.5f * musicLabel->getContentSize().width, switchPosition.y);
    soundLabel->setPosition(labelX + 0.5f * soundLabel->getContentSize().width,
                            switchPosition.y - rowGap);

    quitButton = addChild(MyButton::create("red_button_a.png", "red_button_b.png", ""));
    if (!quitButton) return false;
    quitButton->setTitleFontName(AssetCatalog::kFont);
    quitButton->setTitleFontSize(40);
    quitButton->setTitleColor(engine::Color3B::white());
    quitButton->setTitleText(C::getStringFromDictionary("quit"));
    // The title's label may not exist; the button then simply has no outline.
    if (engine::Label* title = quitButton->getTitleRenderer()) title->enableOutline(kWhite, 1);
    quitButton->setPosition(quitPosition);
    quitButton->addTouchEventListener([this](engine::Button*, engine::Button::TouchEventType t) {
        if (t == engine::Button::TouchEventType::Ended) onQuitTouch();
    });

    listener_ = listenToOverlayTouches(
        this, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });

    // Comes last, since it moves controls that must all exist by now.
    layerInAction();
    return true;
}

// Pairs each control with its resting place, worked out from the layout and not from where the
// control is now, so it stays correct during a slide. The labels must exist, as their widths are
// read.
std::array<std::pair<engine::Node*, engine::Vec2>, 5> GameSetLayer::slidingControls() const {
    const float soundY = switchPosition.y - rowGap;
    return {{{musicSwitch, switchPosition},
             {musicLabel, {labelX + 0.5f * musicLabel->getContentSize().width, switchPosition.y}},
             {soundSwitch, {switchPosition.x, soundY}},
             {soundLabel, {labelX + 0.5f * soundLabel->getContentSize().width, soundY}},
             {quitButton, quitPosition}}};
}

void GameSetLayer::layerInAction() {
    const engine::Size size = C::getSize();
    for (const auto& [control, place] : slidingControls()) {
        // Only x changes: with a screen 720 wide, a control that rests at (250, 700) starts at
        // (-720, 700).
        control->setPosition(-size.width, place.y);
        control->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(0.3f, place)));
    }
}

void GameSetLayer::musicChanged(engine::ControlSwitch* sender) {
    // Stored before the click is requested, so whatever reads the setting from then on sees the
    // new value.
    GameData::setIsBgm(sender->isOn());
    MySound::playEffect(AssetCatalog::kSoundButton);
}

void GameSetLayer::soundsChanged(engine::ControlSwitch* sender) {
    // The same order matters more here, as the click is itself a sound effect.
    GameData::setIsEffect(sender->isOn());
    MySound::playEffect(AssetCatalog::kSoundButton);
}

// Neither resumes the play time nor tells the HUD, because the level goes away with its scene.
void GameSetLayer::onQuitTouch() {
    MySound::playBgm(0);
    // At once, without a transition; the level is abandoned as it stands.
    std::shared_ptr<engine::Scene> scene =
        LevelExits::levelSelectionScene ? LevelExits::levelSelectionScene() : nullptr;
    // With no hook set, or a hook that returns no scene, only an event is logged and the overlay
    // stays open.
    if (!scene) {
        engine::EventLog::emit("leave GameLevelLayer");
        return;
    }
    engine::Director::getInstance().replaceScene(scene);
}

bool GameSetLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claims every touch that reaches the listener; without this, onTouchEnded would not be called
    // and a tap beside the controls would not close the overlay.
    return true;
}

void GameSetLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    resumeAndClose();
}

void GameSetLayer::onContinueTouch() {
    resumeAndClose();
}

void GameSetLayer::resumeAndClose() {
    // Tested here as well as in layerOverAction, so a second tap during the animation does not set
    // the play time going again.
    if (closing) return;
    if (MyGame* game = MyGame::sharedGame()) game->setIsPlayTime(true);
    layerOverAction();
}

// Only closes; it does not resume the play time, so a caller that returns to the level should go
// through resumeAndClose.
void GameSetLayer::layerOverAction() {
    if (closing) return;
    closing = true;
    // Keeps the switches and the quit button from being tapped while they slide away.
    addChild(LayerShield::create(), 1);
    CloseIcon::morphToBars(bars, barOffset);
    dimLayer->runAction(engine::Sequence::create(engine::DelayTime::create(0.375f),
                                                 engine::FadeOut::create(0.375f)));
    const engine::Size size = C::getSize();
    // Only the control of each pair is used, as MoveBy starts from wherever it is and shifts it
    // one screen width to the right.
    for (const auto& entry : slidingControls()) {
        entry.first->runAction(
            engine::EaseExponentialIn::create(engine::MoveBy::create(0.375f, {size.width, 0.0f})));
    }
    GamingLayer* owner = hud;
    // The wait covers the 0.375 s slide and the dimming's 0.375 s delay plus 0.375 s fade; only
    // then is the HUD told and the layer removed.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.75f),
                                       engine::CallFunc::create([owner] {
                                           if (owner) owner->inSetingStatus(false);
                                       }),
                                       engine::RemoveSelf::create()));
}
