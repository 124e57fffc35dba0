/*
 * Builds the hint overlay, slides it in, and turns a tap on one of its buttons into a hint on the
 * board. The coin button leads straight to closing with a hint; the video button only starts a
 * video, and the host's answer comes back later through a hook. Both ways meet in
 * layerOverAndMakeTipsAction, which leaves the charge and the hint to a delayed action on the
 * board and then closes the overlay. The closing flag lets the first close win, and the HUD is
 * told once the animation is over.
 */
#include "dialogs/GameHintLayer.h"

#include <cstdio>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "core/board/MyGame.h"
#include "dialogs/CloseIcon.h"
#include "dialogs/OverlayTouches.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "host/HostHooks.h"
#include "host/VideoAds.h"
#include "ingame/CoinCounter.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

GameHintLayer* GameHintLayer::gamehint_layer = nullptr;

namespace {

const engine::Color4B kCoinColor{230, 182, 76, 255};
// The hint tutorial's step that waits for the free hint.
constexpr int kFreeHintStep = 2;

}  // namespace

// A layer whose init fails is destroyed on return, and its destructor also takes back the shared
// pointer that init had set.
std::shared_ptr<GameHintLayer> GameHintLayer::create(engine::Vec2 coinPos,
                                                     engine::Vec2 coinLabelPos,
                                                     engine::Vec2 closePos, GamingLayer* hud) {
    auto layer = std::make_shared<GameHintLayer>();
    if (!layer->init(coinPos, coinLabelPos, closePos, hud)) return nullptr;
    return layer;
}

GameHintLayer::~GameHintLayer() {
    // A newer overlay may have taken the pointer over already; it must not be cleared by the older
    // one going away.
    if (gamehint_layer == this) gamehint_layer = nullptr;
}

// Asks the board afresh on each call, so the answer can change while the overlay is open.
bool GameHintLayer::inHintTutorial() {
    const MyGame* game = MyGame::sharedGame();
    return game && game->getHelpStep() == kFreeHintStep;
}

// The dimming and the close button are required, and init fails without them; the coin picture,
// the balance and the video button are left out if they cannot be made.
bool GameHintLayer::init(engine::Vec2 coinPos, engine::Vec2 coinLabelPos, engine::Vec2 closePos,
                         GamingLayer* owner) {
    gamehint_layer = this;
    coinIconPosition = coinPos;
    coinLabelPosition = coinLabelPos;
    closeButtonPosition = closePos;
    hud = owner;
    const engine::Size size = C::getSize();
    const bool tutorial = inHintTutorial();

    dimLayer = addChild(engine::LayerColor::create({0, 0, 0, 153}), -1);
    if (!dimLayer) return false;

    if (engine::Sprite* coin = addChild(engine::Sprite::createWithSpriteFrameName("coin.png"))) {
        coin->setPosition(coinIconPosition);
    }
    char count[32];
    std::snprintf(count, sizeof count, "%d", GameData::getGold());
    coinLabel = addChild(engine::Label::createWithTTF(count, AssetCatalog::kFont, 40));
    if (coinLabel) {
        coinLabel->setTextColor(kCoinColor);
        coinLabel->enableOutline(kCoinColor, 2);
        coinLabel->setPosition(coinLabelPosition);
        // The HUD's counter below plays the coins' sound.
        CoinCounter::attach(coinLabel, {}, false);
    }

    closeButton = addChild(MyButton::create("set_button.png", "set_button.png", ""));
    if (!closeButton) return false;
    closeButton->setPosition(closeButtonPosition);
    onRelease(closeButton, [this] { onContinueTouch(); });
    if (tutorial) {
        // The free hint must be taken: the close button shows dimmed and takes no touch.
        closeButton->setTouchEnabled(false);
        // The dimming lies at -1, so -2 puts the button beneath it.
        closeButton->setLocalZOrder(-2);
    }
    bars = CloseIcon::addBars(closeButton);
    barOffset = CloseIcon::barOffset(bars);
    CloseIcon::morphToCross(bars, barOffset);

    // The title and the hint buttons are children of one node, so a single move slides them
    // together. With the panel at (0, 0) their positions are the same as on the layer.
    panel = addChild(engine::Node::create());
    if (engine::Label* title = panel->addChild(engine::Label::createWithTTF(
            C::getStringFromDictionary(tutorial ? "help_hint_label" : "hint_label"),
            AssetCatalog::kFont, tutorial ? 75.0f : 85.0f))) {
        title->setTextColor({255, 255, 255, 255});
        title->setPosition(0.5f * size.width, ScreenLayout::inBlock(0.67f));
        ScreenLayout::fitWidth(title, size.width - 2.0f * ScreenLayout::kTextPadding);
    }

    // The two tiles lie over the board, as far apart as on 9:16, wherever the board is.
    const engine::Vec2 coinAt{ScreenLayout::fromCentre(0.28f), ScreenLayout::inBlock(0.5f)};
    if (tutorial) {
        MyButton* free = panel->addChild(
            MyButton::create("hint_coin_free_button_a.png", "hint_coin_free_button_b.png", ""));
        onRelease(free, [this] { onHintCoinTouch(); });
        // A balance equal to the price still buys the hint; only a smaller one gets the inert
        // button.
        coinButton = free;
    } else if (GameData::getGold() < C::kTipGold) {
        // Too few coins: a picture of the button that swallows taps and does nothing, silently.
        coinButton = panel->addChild(engine::Button::create("hint_coin_button_unable.png",
                                                            "hint_coin_button_unable.png", "",
                                                            engine::Button::TextureResType::Plist));
    } else {
        MyButton* paid = panel->addChild(
            MyButton::create("hint_coin_button_a.png", "hint_coin_button_b.png", ""));
        onRelease(paid, [this] { onHintCoinTouch(); });
        coinButton = paid;
    }
    if (coinButton) coinButton->setPosition(coinAt);

    videoButton =
        panel->addChild(MyButton::create("hint_video_button_a.png", "hint_video_button_b.png", ""));
    if (videoButton) {
        videoButton->setPosition(ScreenLayout::fromCentre(0.72f), ScreenLayout::inBlock(0.5f));
        onRelease(videoButton, [this] { onHintVideoTouch(); });
    }

    listener_ = listenToOverlayTouches(
        this, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });

    // Registered with this overlay as owner, the same key that layerOverAction uses to clear it.
    HostHooks::set(HostHook::HintVideoReward, this, [this] { videoFinished(); });
    layerInAction();
    return true;
}

// Starts one screen width to the left: on a screen 720 wide the panel goes from x = -720 to 0, and
// on closing it leaves to the right, towards 720.
void GameHintLayer::layerInAction() {
    const engine::Size size = C::getSize();
    panel->setPosition(-size.width, 0.0f);
    panel->runAction(
        engine::EaseExponentialOut::create(engine::MoveTo::create(0.3f, {0.0f, 0.0f})));
}

bool GameHintLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // In the hint tutorial a tap beside the buttons is not ours: the overlay stays.
    return !inHintTutorial();
}

// Runs only for a touch that onTouchBegan accepted, so a tap beside the buttons closes the overlay
// outside the tutorial only.
void GameHintLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    layerOverAction();
}

void GameHintLayer::onContinueTouch() {
    layerOverAction();
}

// Serves both the paid and the free button; whether coins are due is decided later from the
// tutorial step.
void GameHintLayer::onHintCoinTouch() {
    layerOverAndMakeTipsAction(false);
}

// Nothing closes here. If no reward is reported, the overlay stays open and the player can choose
// again.
void GameHintLayer::onHintVideoTouch() {
    VideoAds::showUnityAds(0);
}

void GameHintLayer::videoFinished() {
    if (closing) return;
    // Blocks the buttons during the short pause, when closing is not set yet and another tap could
    // still start something.
    addChild(LayerShield::create(), 1);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { layerOverAndMakeTipsAction(true); })));
}

void GameHintLayer::layerOverAndMakeTipsAction(bool fromVideo) {
    if (closing) return;
    MyGame* game = MyGame::sharedGame();
    // Read before removeTutorials, which may end the step; read afterwards, a free hint could be
    // charged.
    const bool tutorial = inHintTutorial();
    const bool paid = !tutorial && !fromVideo;
    if (tutorial && game) game->removeTutorials();
    if (hud) hud->setHintButtonEnabled(false);
    // The 0.75 s match the overlay's own closing time, so the hint appears as the overlay goes.
    // Without a board nothing is charged and no hint is shown, but the overlay still closes.
    if (game) {
        // On the board, which outlives the overlay: the charge shows in the HUD's own count.
        game->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.75f), engine::CallFunc::create([paid] {
                // The HUD and the board are looked up again when the action runs, and the coins
                // are taken before the hint is made.
                if (paid) {
                    if (GamingLayer* layer = GamingLayer::sharedLayer()) {
                        layer->costCoin(C::kTipGold);
                    }
                }
                if (MyGame* board = MyGame::sharedGame()) board->makeLevelTips();
            })));
    }
    layerOverAction();
}

void GameHintLayer::layerOverAction() {
    if (closing) return;
    // Set before anything else, so a second tap or a late call returns at the guard above.
    closing = true;
    // A video answer arriving from now on finds no overlay to close.
    HostHooks::clear(HostHook::HintVideoReward, this);
    addChild(LayerShield::create(), 1);
    CloseIcon::morphToBars(bars, barOffset);
    // 0.375 s of waiting and 0.375 s of fading end together with the 0.75 s after which the layer
    // is removed.
    dimLayer->runAction(engine::Sequence::create(engine::DelayTime::create(0.375f),
                                                 engine::FadeOut::create(0.375f)));
    const engine::Size size = C::getSize();
    panel->runAction(
        engine::EaseExponentialIn::create(engine::MoveBy::create(0.375f, {size.width, 0.0f})));
    // Copied so that the callback needs only the HUD; it is told first, and RemoveSelf comes last
    // because it takes this layer out of the tree.
    GamingLayer* owner = hud;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.75f),
                                       engine::CallFunc::create([owner] {
                                           if (owner) owner->inSetingStatus(false);
                                       }),
                                       engine::RemoveSelf::create()));
}
