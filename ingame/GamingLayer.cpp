#include "ingame/GamingLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "core/board/MyGame.h"
#include "engine/EventLog.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/CoinCounter.h"
#include "ingame/HudButton.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"

GamingLayer* GamingLayer::gaming_layer = nullptr;

namespace {

// changeBox() tells grid points from everything else on a card by this tag, so its own constant
// must keep the same value.
constexpr int kGridPointTag = 9;
const engine::Color4B kCoinColor{230, 182, 76, 255};

// The title bar for a screen `width` units across. Up to the art's own width it is the art,
// centred. A wider screen gets a holder as wide as the screen with the art's body stretched
// edge to edge beneath, and on it the coin pocket and the level plate where the art has them:
// measured from the left edge and from the middle. The bar's own items go on top of either.
std::shared_ptr<engine::Node> makeTitleBar(float width) {
    auto art = engine::Sprite::createWithSpriteFrameName("title.png");
    if (!art || width <= art->getContentSize().width) return art;
    const engine::Size t = art->getContentSize();
    // The slice is the same all along, so it is widened by scaling it. Stretching it as a
    // nine-slice would fill its whole frame and lose the clear foot the sheet trims away, and
    // the body would reach down over the goal box.
    auto band = engine::Sprite::createWithSpriteFrameName("title_band.png");
    if (!band || band->getContentSize().width <= 0) return art;
    auto bar = engine::Node::create();
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setContentSize({width, t.height});
    band->setScaleX(width / band->getContentSize().width);
    band->setScaleY(t.height / band->getContentSize().height);
    band->setPosition(0.5f * width, 0.5f * t.height);
    bar->addChild(std::move(band), -2);
    auto lay = [&bar](const char* frame, engine::Vec2 centre) {
        if (auto picture = engine::Sprite::createWithSpriteFrameName(frame)) {
            picture->setPosition(centre);
            bar->addChild(std::move(picture), -1);
        }
    };
    lay("title_pocket.png", {30.0f + 120.0f, t.height - 82.0f - 34.0f});
    lay("title_plate.png", {0.5f * width, t.height - 51.0f - 26.0f});
    return bar;
}

// Height of the clear foot a sprite's sheet trimmed from the bottom of its frame.
float clearFoot(const engine::Sprite* sprite) {
    if (!sprite || !sprite->getSpriteFrame()) return 0.0f;
    const engine::SpriteFrame& frame = *sprite->getSpriteFrame();
    const float foot =
        0.5f * (frame.getOriginalSize().height - frame.getRect().size.height) + frame.getOffset().y;
    return std::max(0.0f, foot) * sprite->getScaleY();
}

}  // namespace

std::shared_ptr<GamingLayer> GamingLayer::create() {
    auto layer = std::make_shared<GamingLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GamingLayer::GamingLayer() {
    const engine::Size size = C::getSize();
    // The buttons stay in thumb reach at the bottom and the title bar at the top, each clear
    // of what the platform keeps there. The goal box and the card are one block with the gap
    // they have on 9:16: a taller screen puts its spare height above and below the block, not
    // inside it.
    buttonY = ScreenLayout::fromBottom(0.08f);
    firstButtonX = 0.3f * size.width;
    buttonGap = 0.5f * size.width - 0.3f * size.width;
    const float spare = ScreenLayout::spareHeight();
    gameBoxY = ScreenLayout::fromBottom(0.43f) + 0.5f * spare;
    goalBoxY = ScreenLayout::fromTop(0.825f) - 0.5f * spare;
    titleY = ScreenLayout::fromTop(0.94f);
}

GamingLayer::~GamingLayer() {
    // A newer layer may have taken the pointer before this one dies, so it is cleared only while
    // it still names this layer.
    if (gaming_layer == this) gaming_layer = nullptr;
}

bool GamingLayer::init() {
    gaming_layer = this;
    boxNumber = 1;
    const engine::Size size = C::getSize();
    spareBoxPosition = {2.0f * size.width, gameBoxY};
    buildLayout();
    if (!gameBox1 || !gameBox2 || !goalBox) return false;
    buildGrids();
    initAction();
    updateInformation();
    return true;
}

void GamingLayer::buildLayout() {
    const engine::Size size = C::getSize();
    const int mode = GameData::getMode();
    const int modeIndex = mode >= 1 && mode <= 3 ? mode - 1 : 0;
    if (auto background = engine::Sprite::create(AssetCatalog::kBackgrounds[modeIndex])) {
        background->setPosition(0.5f * size.width, 0.5f * size.height);
        C::fitBackground(background.get());
        addChild(std::move(background), 0);
    }

    backButton = addChild(MyButton::create("back_button_a.png", "back_button_b.png", ""), 0);
    retryButton = addChild(MyButton::create("retry_button_a.png", "retry_button_b.png", ""), 0);
    hintButton = addChild(
        MyButton::create("hint_button_a.png", "hint_button_b.png", "hint_button_unable.png"), 0);
    if (backButton) onRelease(backButton, [this] { onBackTouch(); });
    if (retryButton) onRelease(retryButton, [this] { onRetryTouch(); });
    if (hintButton) onRelease(hintButton, [this] { onHintTouch(); });

    goalBox = addChild(engine::Sprite::create(AssetCatalog::kGoalBox), 1);
    if (goalBox) goalBox->setCascadeOpacityEnabled(true);

    titleBar = addChild(makeTitleBar(size.width), 3);
    if (titleBar) {
        // The art itself, or on a wide screen the body stretched beneath the holder's items.
        const auto* body = dynamic_cast<const engine::Sprite*>(titleBar);
        if (!body && !titleBar->getChildren().empty())
            body = dynamic_cast<const engine::Sprite*>(titleBar->getChildren().front().get());
        titleFoot = clearFoot(body);
        // Lowered below a notch, the bar's body still runs on up to the screen's top edge in
        // the colour of its top row (the art's brown, lightened by 4 %).
        if (const float notch = ScreenLayout::insets().top; notch > 0) {
            const engine::Size t = titleBar->getContentSize();
            if (auto above =
                    engine::LayerColor::create({112, 89, 80, 255}, t.width, notch + 2.0f)) {
                above->setPosition(0, t.height - 1.0f);
                titleBar->addChild(std::move(above), -3);
            }
        }
        // The bar spans the screen: the settings button and the coins keep their distance
        // from its ends, the level label stays in its middle.
        const engine::Size t = titleBar->getContentSize();
        setButton = titleBar->addChild(MyButton::create("set_button.png", "set_button.png", ""));
        if (setButton) {
            setButton->setPosition(ScreenLayout::rightOf(t.width, 0.9f), 0.5f * t.height);
            setButton->setCascadeOpacityEnabled(true);
            onRelease(setButton, [this] { onSetTouch(); });
            const engine::Size s = setButton->getContentSize();
            const float ys[3] = {0.635f, 0.5f, 0.365f};
            engine::Sprite** bars[3] = {&setBar1, &setBar2, &setBar3};
            for (int i = 0; i < 3; ++i) {
                *bars[i] = setButton->addChild(
                    engine::Sprite::createWithSpriteFrameName("set_btn_bar.png"));
                if (*bars[i]) (*bars[i])->setPosition(0.5f * s.width, ys[i] * s.height);
            }
        }
        levelLabel = titleBar->addChild(engine::Label::createWithTTF(" ", AssetCatalog::kFont, 38));
        if (levelLabel) {
            levelLabel->setPosition(0.5f * t.width, 0.67f * t.height);
            levelLabel->setTextColor({255, 255, 255, 255});
            levelLabel->enableOutline({255, 255, 255, 255}, 1);
        }
        coinIcon = titleBar->addChild(engine::Sprite::createWithSpriteFrameName("coin.png"));
        if (coinIcon) coinIcon->setPosition(ScreenLayout::fromLeft(0.07f), 0.5f * t.height);
        coinLabel = titleBar->addChild(engine::Label::createWithTTF(" ", AssetCatalog::kFont, 40));
        if (coinLabel) {
            coinLabel->setPosition(ScreenLayout::fromLeft(0.165f), 0.5f * t.height);
            coinLabel->setTextColor(kCoinColor);
            coinLabel->enableOutline(kCoinColor, 2);
            coinCounter = CoinCounter::attach(coinLabel, [this] { return balanceToShow(); });
        }
    }

    gameBox1 = addChild(engine::Sprite::create(AssetCatalog::kCard), 4);
    gameBox2 = addChild(engine::Sprite::create(AssetCatalog::kCard), 4);
    if (gameBox2) gameBox2->setPosition(spareBoxPosition);
}

void GamingLayer::buildGrids() {
    const int n = C::kN;
    const engine::Size card = gameBox1->getContentSize();
    const float cw = card.width;
    const float ch = card.height;
    const float margin = 0.14f * cw;
    // The step is 0.36 / 2 = 0.18 of the card's width, so five columns run from 0.14 to 0.86 of it
    // and leave equal margins at both sides.
    const float step = (0.5f * cw - 0.14f * cw) * 0.5f;
    // The first row lies 0.14 of the width below the card's top edge, like the side margins. On a
    // card taller than it is wide, the extra height stays under the grid.
    const float top = 0.86f * cw + (ch - cw);
    const engine::Size goal = goalBox->getContentSize();
    const float goalX = static_cast<float>(0.15 * static_cast<double>(goal.width));
    const float goalY = static_cast<float>(0.85 * static_cast<double>(goal.height));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Rows go downwards while y grows upwards, hence the minus. Points are stored row by
            // row, so row i, column j has index i * n + j in all three lists.
            const engine::Vec2 at{margin + step * static_cast<float>(j),
                                  top - step * static_cast<float>(i)};
            for (auto [box, list] :
                 {std::pair{gameBox1, &pointVector1}, std::pair{gameBox2, &pointVector2}}) {
                auto point = engine::Sprite::createWithSpriteFrameName(AssetCatalog::kPointInit);
                // An empty sprite stands in when the frame is missing, because a skipped point
                // would shift the index of all those after it.
                if (!point) point = engine::Sprite::create();
                point->setPosition(at);
                point->setScale(1.0f);
                list->push_back(box->addChild(std::move(point), 1, kGridPointTag));
            }
            // Goal positions are in the goal box's own space, 75 units apart, starting at 15% of
            // its width and 85% of its height.
            goalPointVector.push_back(
                {goalX + 75.0f * static_cast<float>(j), goalY - 75.0f * static_cast<float>(i)});
        }
    }
}

void GamingLayer::initAction() {
    const engine::Size size = C::getSize();
    const float xs[3] = {firstButtonX, firstButtonX + buttonGap,
                         (buttonGap + buttonGap) + firstButtonX};
    MyButton* buttons[3] = {backButton, retryButton, hintButton};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        // Buttons start half a screen below their resting height, and the move up by the same
        // amount brings them to buttonY.
        buttons[i]->setPosition(xs[i], buttonY - 0.5f * size.height);
        // On level 1 the buttons stay below the screen; changeBox() lifts them when that level is
        // left.
        if (GameData::getLevel() == 1) continue;
        buttons[i]->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.4f),
                                     engine::EaseExponentialOut::create(engine::MoveBy::create(
                                         0.8f, {0.0f, 0.5f * size.height}))));
    }
    for (auto [node, y] : {std::pair<engine::Node*, float>{goalBox, goalBoxY},
                           std::pair<engine::Node*, float>{titleBar, titleY}}) {
        if (!node) continue;
        // These two start half a screen too high and drop by exactly that distance, so they come
        // to rest at goalBoxY and titleY.
        node->setPosition(0.5f * size.width, y + 0.5f * size.height);
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.2f),
                                     engine::EaseExponentialOut::create(engine::MoveBy::create(
                                         0.8f, {0.0f, -0.5f * size.height}))));
    }
    // From 2 widths the card travels 1.5 to the left and stops at 0.5, the middle of the screen.
    // The second card stays at the spare position, which is also 2 widths across.
    gameBox1->setPosition(2.0f * size.width, gameBoxY);
    gameBox1->runAction(
        engine::EaseInOut::create(engine::MoveBy::create(1.5f, {-1.5f * size.width, 0.0f}), 3.5f));
}

void GamingLayer::updateInformation() {
    char text[128];
    if (levelLabel) {
        std::snprintf(text, sizeof text, "%s %d", C::getStringFromDictionary("level").c_str(),
                      GameData::getLevel());
        levelLabel->setString(text);
    }
    // Shown without counting, so whatever number the label had before is simply replaced.
    if (coinCounter) coinCounter->showNow();
}

void GamingLayer::setButtonEnabled(bool enabled) {
    for (MyButton* button : {setButton, backButton, retryButton, hintButton}) {
        if (button) button->setTouchEnabled(enabled);
    }
}

void GamingLayer::setHintButtonEnabled(bool enabled) {
    if (hintButton) hintButton->setEnabled(enabled);
}

void GamingLayer::inSetingStatus(bool open) {
    // Only the opacity changes: touches are governed separately by setButtonEnabled().
    if (setButton) setButton->setOpacity(open ? 0 : 255);
}

float GamingLayer::getTitleBarFoot() const {
    if (!titleBar) return C::getSize().height;
    return titleY - titleBar->getAnchorPoint().y * titleBar->getContentSize().height + titleFoot;
}

engine::Vec2 GamingLayer::getHintButtonPosition() const {
    // Worked out from the layout instead of read from the button, which may be off screen or still
    // sliding in. It matches the third place in initAction().
    return {firstButtonX + (buttonGap + buttonGap), buttonY};
}

engine::Vec2 GamingLayer::getCoinPos() const {
    // The icon's position is relative to the title bar, so the bar does the conversion. During the
    // entry slide the result moves with the bar; with no bar or icon it is the origin.
    return titleBar && coinIcon ? titleBar->convertToWorldSpace(coinIcon->getPosition())
                                : engine::Vec2{};
}

engine::Vec2 GamingLayer::getCoinLabelPos() const {
    return titleBar && coinLabel ? titleBar->convertToWorldSpace(coinLabel->getPosition())
                                 : engine::Vec2{};
}

engine::Node* GamingLayer::board() const {
    // The board adds this layer to itself, so the parent is the board, and null until that has
    // happened.
    return getParent();
}

void GamingLayer::onBackTouch() {
    if (MyGame* game = MyGame::sharedGame()) game->GameBack();
}

void GamingLayer::onRetryTouch() {
    if (MyGame* game = MyGame::sharedGame()) game->GameRestart();
}

void GamingLayer::onHintTouch() {
    MyGame* game = MyGame::sharedGame();
    if (!game) return;
    if (!LevelExits::hintOverlay) {
        engine::EventLog::emit("open GameHintLayer");
        return;
    }
    game->setCanRemindHint(false);
    closeHintButtonRemind();
    if (game->getHelpStep() == 1) game->removeTutorials();
    inSetingStatus(true);
    std::shared_ptr<engine::Node> overlay =
        LevelExits::hintOverlay(getCoinPos(), getCoinLabelPos(), setButtonWorld(), this);
    if (!overlay) {
        inSetingStatus(false);
        engine::logError("the hint overlay could not be built");
        // The hint tutorial's free hint cannot be taken: end the tutorial as the overlay would.
        if (game->getHelpStep() == 2) game->removeTutorials();
        return;
    }
    addChild(std::move(overlay), 5);
}

void GamingLayer::onSetTouch() {
    if (!LevelExits::settingsOverlay) {
        engine::EventLog::emit("open GameSetLayer");
        return;
    }
    MyGame* game = MyGame::sharedGame();
    if (game) game->setIsPlayTime(false);
    closeHintButtonRemind();
    inSetingStatus(true);
    std::shared_ptr<engine::Node> overlay = LevelExits::settingsOverlay(setButtonWorld(), this);
    if (!overlay) {
        inSetingStatus(false);
        if (game) game->setIsPlayTime(true);
        engine::logError("the settings overlay could not be built");
        return;
    }
    addChild(std::move(overlay), 5);
}

engine::Vec2 GamingLayer::setButtonWorld() const {
    return titleBar && setButton ? titleBar->convertToWorldSpace(setButton->getPosition())
                                 : engine::Vec2{};
}
