/*
 * Builds the level selection screen of the saved mode: pages of numbered buttons, a dot per page,
 * two arrows, the coin board and the mode button. init reads the save, works out the grid and
 * parks the moving pieces off screen; they slide in once the scene transition has finished. Swipes
 * and arrows both lead to changePageNumDots, which keeps the dots and arrows in step with the
 * page. A tap on a level opens either its board or the unlock dialog, and the mode button slides
 * the pieces out and goes back to the start scene. The static level_layer points at the layer
 * initialised last.
 */
#include "menus/GameLevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "core/board/MyGame.h"
#include "dialogs/ClearLevelBox.h"
#include "dialogs/UnlockBox.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelSheet.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionCrossFade.h"
#include "engine/actions/Actions.h"
#include "ingame/CoinCounter.h"
#include "menus/GameStartLayer.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

constexpr int kLabelTag = 1;  // the number label on a level button
constexpr engine::Color4B kNumberColour{140, 140, 140, 255};
constexpr engine::Color4B kCoinColour{230, 182, 76, 255};
// The name of the mode beside the mode button: the house's deep brown, which reads at well
// over 4.5 : 1 on every mode's pale sky.
constexpr engine::Color4B kModeNameColour{83, 63, 56, 255};
constexpr float kModeNameSize = 56;

// Sixteen characters hold any 32-bit value: the longest, -2147483648, takes eleven and the
// terminator.
std::string formatInt(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Calls `handler` when a touch that began on `button` is released on it.
std::shared_ptr<engine::FiniteTimeAction> easedMove(float seconds, engine::Vec2 to) {
    // The ease-out covers much of the distance early and then settles slowly, so pieces arrive
    // softly.
    return engine::EaseExponentialOut::create(engine::MoveTo::create(seconds, to));
}

// Where the mode button waits off the left edge: far enough that the name hanging to its right
// is off screen too, since the two fly as one.
float modeButtonAwayX(const MyButton* button, const engine::Label* name) {
    // The button's anchor is its left edge, so minus the reach puts the right end of the pair on
    // the screen's edge. With a button 200 wide and a name from 224 to 404, the reach is 404 and
    // the button waits at -404. Without a name the button's width alone counts.
    float reach = button->getContentSize().width;
    if (name) {
        const engine::Rect r = name->getBoundingBox();  // in the holder, laid out on the button
        reach = std::max(reach, r.getMaxX());
    }
    return -reach;
}

}  // namespace

GameLevelLayer* GameLevelLayer::level_layer = nullptr;

std::shared_ptr<engine::Scene> GameLevelLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("GameLevelLayer");
    if (!scene->addChild(GameLevelLayer::create())) return nullptr;
    return scene;
}

std::shared_ptr<GameLevelLayer> GameLevelLayer::create() {
    auto layer = std::make_shared<GameLevelLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameLevelLayer::~GameLevelLayer() {
    // A newer layer may have taken the pointer while this one was still alive, so only its own
    // entry is cleared.
    if (level_layer == this) level_layer = nullptr;
}

// Levels count from 1 and pages from 0, so a level that fills its page needs the step back. With
// twelve to a page, level 12 gives 12 / 12 - 1 = 0, and level 13 gives 1. Anything below 1 counts
// as the first page.
int GameLevelLayer::pageOfLevel(int level) {
    const int per = C::level_num_per_page;
    if (level < 1) return 0;
    return level % per != 0 ? level / per : level / per - 1;
}

bool GameLevelLayer::init() {
    level_layer = this;
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;
    mode = GameData::getMode();
    // The mode picks entries from three-element art tables through mode - 1, so a value outside 1
    // to 3 falls back to the first mode.
    if (mode < 1 || mode > 3) mode = 1;
    const int m = mode - 1;

    // The grid's spacing is taken from this frame, so without it there is no layout and init gives
    // up; other missing pictures are only left out. A frame 100 wide gives a step of 140 between
    // button centres.
    unable = AssetCatalog::kLevelUnable;
    const auto unableFrame = engine::Sprite::createWithSpriteFrameName(unable);
    if (!unableFrame) return false;
    gridStep = unableFrame->getContentSize().width * 1.4f;
    // The grid and its page dots are one block in the safe area, as far apart as on 9:16: a
    // taller screen puts its spare height above and below the block.
    const engine::Rect safe = ScreenLayout::safeArea();
    const float lift = 0.5f * ScreenLayout::spareHeight();
    const float gridMiddleY = ScreenLayout::fromBottom(0.5f) + lift;
    // Positions are button centres: the middle column lies on the safe area's centre line, the
    // first one step to its left.
    gridLeftX = safe.getMidX() - gridStep;
    // Four rows around the middle lie at +1.5, +0.5, -0.5 and -1.5 steps, so the top row starts
    // one and a half steps up.
    gridTopY = gridMiddleY + gridStep * 1.5f;
    // The arrows stand a third of the way from the safe area's edge to the centre of the outer
    // column: a gap of 240 puts them 80 in. The grid is centred, so one inset serves both sides.
    const float arrowInset = (gridLeftX - safe.getMinX()) / 3.0f;
    dotStep = w * 0.04f;
    lastLevel = GameData::getLastLevel();
    levelTotal = GameData::getLevelTot(mode);
    levelsPerPage = C::level_num_per_page;
    // Rounded up so that a partly filled page counts: 20 levels at 12 a page make 2. It has to
    // match the number of pages buildPage makes, since dots and arrows go by it.
    pageCount = static_cast<int>(
        std::ceil(static_cast<float>(levelTotal) / static_cast<float>(C::level_num_per_page)));

    if (auto background = engine::Sprite::create(AssetCatalog::kBackgrounds[m])) {
        C::fitBackground(background.get());
        background->setPosition(w * 0.5f, h * 0.5f);
        addChild(std::move(background));
    }
    modeButton = addChild(
        MyButton::create(AssetCatalog::kModeButtonsA[m], AssetCatalog::kModeButtonsB[m], ""));
    clearedNormal = AssetCatalog::kLevelClearedA[m];
    clearedPressed = AssetCatalog::kLevelClearedB[m];
    lockedNormal = AssetCatalog::kLevelLockA[m];
    lockedPressed = AssetCatalog::kLevelLockB[m];
    playingNormal = AssetCatalog::kLevelPlayingA[m];
    playingPressed = AssetCatalog::kLevelPlayingB[m];
    progress = GameData::getProgress(mode);

    // The mode, the frame names and the grid measures must be set by now, as buildPage reads them
    // from the members.
    buildPage(levelTotal, C::level_num_per_page, lastLevel, progress);

    if (modeButton) {
        onEnded(modeButton, [this] { onModeTouch(); });
        // Anchored at the left edge, so x = 0 is the resting place and modeButtonAwayX can count
        // from that edge.
        modeButton->setAnchorPoint({0, 0.5f});
        modeButton->setPosition(0, ScreenLayout::fromTop(0.91f));
        // The screen names its mode; riding on the button, the name flies in and out with it.
        // It stands beside the button, not on it, so it hangs from a plain holder node rather
        // than from the button's face.
        engine::Node* nameHolder = modeButton->addChild(engine::Node::create());
        modeLabel = nameHolder ? nameHolder->addChild(engine::Label::createWithTTF(
                                     C::getStringFromDictionary(AssetCatalog::kModeNames[m]),
                                     AssetCatalog::kFont, kModeNameSize))
                               : nullptr;
        if (modeLabel) {
            const engine::Size b = modeButton->getContentSize();
            modeLabel->setAnchorPoint({0, 0.5f});
            modeLabel->setTextColor(kModeNameColour);
            modeLabel->setPosition(b.width + 24.0f, b.height * 0.5f);
        }
    }

    // Order 3 keeps the coins above the unlock dialog, which is added at 2, and below the
    // ClearLevelBox at 4.
    coinBoard = addChild(engine::Sprite::createWithSpriteFrameName("coin_board.png"), 3);
    if (coinBoard) {
        coinBoard->setPosition(ScreenLayout::fromRight(0.83f), ScreenLayout::fromTop(0.91f));
        const engine::Size b = coinBoard->getContentSize();
        coinIcon = coinBoard->addChild(engine::Sprite::createWithSpriteFrameName("coin.png"));
        if (coinIcon) coinIcon->setPosition(b.width * 0.18f, b.height * 0.5f);
        coinLabel = coinBoard->addChild(engine::Label::createWithTTF("", AssetCatalog::kFont, 40));
        if (coinLabel) {
            coinLabel->setTextColor(kCoinColour);
            coinLabel->enableOutline(kCoinColour, 2);
            coinLabel->setPosition(b.width * 0.55f, b.height * 0.5f);
            coinCounter = CoinCounter::attach(coinLabel);
        }
    }

    sideLeft =
        addChild(MyButton::create("side_left_button_a.png", "side_left_button_b.png", ""), 1);
    if (sideLeft) {
        onEnded(sideLeft, [this] { onSideLeftTouch(); });
        sideLeft->setPosition(safe.getMinX() + arrowInset, gridMiddleY);
    }
    sideRight =
        addChild(MyButton::create("side_right_button_a.png", "side_right_button_b.png", ""), 1);
    if (sideRight) {
        onEnded(sideRight, [this] { onSideRightTouch(); });
        sideRight->setPosition(safe.getMaxX() - arrowInset, gridMiddleY);
    }

    dotRow = addChild(engine::Node::create());
    dotRow->setPosition(safe.getMidX(), ScreenLayout::fromBottom(0.085f) + lift);
    // Centres the row on its node. Five dots start at -2 steps, with the third in the middle; four
    // start at -1.5, with the middle falling between the second and third.
    const float first = pageCount % 2 == 1
                            ? -dotStep * static_cast<float>(pageCount / 2)
                            : -dotStep * static_cast<float>(pageCount / 2 - 1) - dotStep * 0.5f;
    for (int i = 0; i < pageCount; ++i) {
        // The page index is also the dot's tag, by which changePageNumDots finds it.
        if (auto* dot = dotRow->addChild(
                engine::Sprite::createWithSpriteFrameName("page_num_dot.png"), 0, i)) {
            // The same dimness that changePageNumDots fades a left dot back to.
            dot->setOpacity(100);
            dot->setPosition(first + static_cast<float>(i) * dotStep, 0);
        }
    }

    // buildPage chose its page before the dots and arrows existed, so they are brought into line
    // here.
    changePageNumDots(firstPage());
    updateCoinLabel();

    // Everything waits off screen until the scene has come in.
    if (modeButton) modeButton->setPositionX(modeButtonAwayX(modeButton, modeLabel));
    if (coinBoard) coinBoard->setPositionX(w + coinBoard->getContentSize().width);
    if (pageView) pageView->setPositionY(-h);
    if (sideLeft) {
        // The resting places are kept before the arrows are moved away, because layerInAction
        // sends them back there.
        sideLeftHome = sideLeft->getPosition();
        sideLeft->setPositionY(-h);
    }
    if (sideRight) {
        sideRightHome = sideRight->getPosition();
        sideRight->setPositionY(-h);
    }
    return true;
}

// With twelve to a page and five pages, a saved level of 999 works out as page 83 and opens page
// 4. A mode without pages gives 0.
int GameLevelLayer::firstPage() const {
    // A last level outside the mode (a damaged save) opens the nearest page.
    return std::clamp(pageOfLevel(lastLevel), 0, std::max(pageCount - 1, 0));
}

// Lays the buttons out page by page, with u running on as the level number across them. A full
// page is fixed at four rows of three, so perPage has to be twelve for the numbers here to agree
// with pageOfLevel and onLevelTouch.
void GameLevelLayer::buildPage(int total, int perPage, int last, int prog) {
    const engine::Size size = C::getSize();
    numberSheet = engine::LabelSheet::create();
    auto view = engine::PageView::create();
    view->setContentSize(size);
    view->setPosition(0, 0);

    const int remainder = total % perPage;
    const int pages = remainder != 0 ? total / perPage + 1 : total / perPage;
    // Levels up to this number need no unlocking; onLevelTouch applies the same limit.
    const int free = C::getFreeLevel(mode);
    const bool unlocked = GameData::getIsUnlock(mode);
    int u = 1;
    for (int page = 0; page < pages; ++page) {
        auto layout = engine::Node::create();
        layout->setContentSize(size);
        // True only for a partly filled last page; a full one takes the ordinary four rows.
        const bool lastPage = page == pages - 1 && remainder != 0;
        // Rounds up to whole rows, the last holding what is left. Of 20 levels, 8 fall on the
        // second page: (8 + 2) / 3 = 3 rows, of 3, 3 and 2 buttons.
        const int rows = lastPage ? (remainder + 2) / 3 : 4;
        for (int k = 0; k < rows; ++k) {
            int columns = 3;
            if (lastPage && k == rows - 1) columns = remainder % 3 != 0 ? remainder % 3 : 3;
            for (int c = 0; c < columns; ++c, ++u) {
                std::string normal = unable, pressed = unable;
                bool enabled = true, locked = false;
                // prog is the level to play next, and 0 means that every level is cleared. Lower
                // levels look cleared, and the one equal to prog looks playable or locked
                // depending on the free limit and the unlock. Those beyond it keep the unable look
                // and take no touch.
                if (u < prog || prog == 0) {
                    normal = clearedNormal;
                    pressed = clearedPressed;
                } else if (u == prog && (u <= free || unlocked)) {
                    normal = playingNormal;
                    pressed = playingPressed;
                } else if (u == prog) {
                    normal = lockedNormal;
                    pressed = lockedPressed;
                    // A locked button stays enabled, since touching it is what opens the unlock
                    // dialog.
                    locked = true;
                } else {
                    enabled = false;
                }
                auto button = ScaleButton::create(normal, pressed, unable);
                // u still advances in the loop, so a button that could not be made leaves a gap
                // without shifting the later numbers.
                if (!button) continue;
                ScaleButton* raw = button.get();
                // getLevelButton looks the button up by this name.
                raw->setName("level_" + std::to_string(u));
                raw->setPosition(gridLeftX + gridStep * static_cast<float>(c),
                                 gridTopY - gridStep * static_cast<float>(k));
                // The place on the page, counted from 1: row 2, column 1 gives 8. onLevelTouch
                // adds the pages before it, so on page 1 that is level 8 + 12 = 20.
                const int index = k * 3 + c + 1;
                onEnded(raw, [this, index, page] { onLevelTouch(index, page); });
                if (auto label =
                        engine::Label::createWithTTF(formatInt(u), AssetCatalog::kFont, 55)) {
                    label->setTextColor(kNumberColour);
                    label->enableOutline(kNumberColour, 2);
                    // Every number is drawn from one texture, so the pages' numbers batch
                    // with each other instead of costing a draw call each.
                    label->setSheet(numberSheet);
                    const engine::Size s = raw->getContentSize();
                    label->setPosition(s.width * 0.5f, s.height * 0.5f);
                    raw->addChild(std::move(label), 0, kLabelTag);
                }
                if (!enabled) raw->setEnabled(false);
                // At most one button is kept, as only the level equal to prog can be locked. The
                // page owns it; unlockSucceed uses this pointer to change its look.
                if (locked) lockedButton = raw;
                layout->addChild(std::move(button));
            }
        }
        view->addPage(std::move(layout));
    }

    view->setPageTurnDuration(0.5f);
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    view->addEventListener([this](engine::PageView* sender, engine::PageView::EventType type) {
        pageviewEvent(sender, type);
    });
    view->setCurrentPageIndex(std::clamp(pageOfLevel(last), 0, pages - 1));
    pageView = addChild(std::move(view));
}

// Null for a level outside the mode, and also when its button was never made.
ScaleButton* GameLevelLayer::getLevelButton(int level) const {
    if (!pageView || level < 1 || level > levelTotal) return nullptr;
    engine::Node* page = pageView->getPage(static_cast<std::size_t>(pageOfLevel(level)));
    if (!page) return nullptr;
    return dynamic_cast<ScaleButton*>(page->getChildByName("level_" + std::to_string(level)));
}

// The counter exists only if the coin board and its label could be made.
void GameLevelLayer::updateCoinLabel() {
    if (coinCounter) coinCounter->showNow();
}

// Dims the dot of the page left, lights the new one and shows only the arrows that lead somewhere.
// Calling it again for the same page is harmless, which matters because an arrow touch and the
// page view's own event can both report one turn.
void GameLevelLayer::changePageNumDots(int page) {
    if (!dotRow) return;
    engine::Node* current = dotRow->getChildByTag(currentDot);
    engine::Node* next = dotRow->getChildByTag(page);
    // A fade left over from a quick turn would otherwise go on changing the opacity against the
    // new one.
    if (current) current->stopAllActions();
    if (next) next->stopAllActions();
    // Staying on the same page must not dim its own dot.
    if (current && current != next) current->runAction(engine::FadeTo::create(0.1f, 100));
    if (next) next->runAction(engine::FadeTo::create(0.1f, 255));
    currentDot = page;
    // An arrow hidden at an end of the pages is gone for the finger too: a touch there belongs
    // to the pages beneath.
    auto show = [](MyButton* arrow, bool shown) {
        if (!arrow) return;
        arrow->setOpacity(shown ? 255 : 0);
        arrow->setTouchEnabled(shown);
    };
    show(sideLeft, page != 0);
    show(sideRight, page == 0 || page != pageCount - 1);
}

void GameLevelLayer::onLevelTouch(int index, int page) {
    // The button's own page, not the page view's: while a page slides in, the view already
    // names the page it is heading for, but the finger may be on a button of the page leaving.
    const int level = index + page * levelsPerPage;
    // Asked at the moment of the touch, not when the button was built, so a level opens as soon as
    // the mode is unlocked. Cleared levels beyond the free ones are held to it as well.
    if (level > C::getFreeLevel(mode) && !GameData::getIsUnlock(mode)) {
        // Whatever a level left behind, this dialog belongs to level selection.
        GameData::setInGameUnlock(false);
        addChild(UnlockBox::create({0, 0}, {0, 0}), 2);
        return;
    }
    // MyGame::createScene takes no level, so the choice is stored before the scene is made.
    GameData::setLevel(level);
    std::shared_ptr<engine::Scene> scene = MyGame::createScene();
    if (!scene) return;
    auto fade = engine::TransitionCrossFade::create(0.5f, scene);
    // If the cross-fade cannot be made, the board is still entered, just without the effect.
    engine::Director::getInstance().replaceScene(fade ? std::shared_ptr<engine::Scene>(fade)
                                                      : scene);
}

void GameLevelLayer::onSideLeftTouch() {
    if (!pageView) return;
    const int index = pageView->getCurrentPageIndex();
    // On the first page there is nothing to the left, and a page of -1 must not reach the dots or
    // the view.
    if (index < 1) return;
    // The dots change at once, without waiting for the half-second page turn.
    changePageNumDots(index - 1);
    pageView->scrollToPage(index - 1);
}

void GameLevelLayer::onSideRightTouch() {
    if (!pageView) return;
    const int index = pageView->getCurrentPageIndex();
    if (index >= pageCount - 1) return;
    changePageNumDots(index + 1);
    pageView->scrollToPage(index + 1);
}

void GameLevelLayer::pageviewEvent(engine::PageView* sender, engine::PageView::EventType type) {
    // This is how a swipe reaches the dots; the arrow handlers set them directly.
    if (type == engine::PageView::EventType::Turning && sender)
        changePageNumDots(sender->getCurrentPageIndex());
}

// The pieces wait where init parked them until the transition is over, so the slide is not lost
// behind the cross-fade.
void GameLevelLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    layerInAction();
}

// The mode button and the coin board wait for half the time and move in the other half, so they
// land together with the pages and arrows at animationTime.
void GameLevelLayer::layerInAction() {
    const float a = animationTime;
    if (modeButton) {
        modeButton->runAction(
            engine::Sequence::create(engine::DelayTime::create(a * 0.5f),
                                     easedMove(a * 0.5f, {0, ScreenLayout::fromTop(0.91f)})));
    }
    if (coinBoard) {
        coinBoard->runAction(engine::Sequence::create(
            engine::DelayTime::create(a * 0.5f),
            easedMove(a * 0.5f, {ScreenLayout::fromRight(0.83f), ScreenLayout::fromTop(0.91f)})));
    }
    if (pageView) pageView->runAction(easedMove(a, {0, 0}));
    if (sideLeft) sideLeft->runAction(easedMove(a, sideLeftHome));
    if (sideRight) sideRight->runAction(easedMove(a, sideRightHome));

    float shieldTime = a;
    if (GameData::getShowFinishAll()) {
        // Cleared before the box is scheduled, so that it comes up once and not on each later
        // visit.
        GameData::setShowFinishAll(false);
        shieldTime = a + 0.5f;
        // Run on the layer itself, so the pending box goes away with the layer that the callback
        // captures.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f),
            engine::CallFunc::create([this] { addChild(ClearLevelBox::create(), 4); })));
    }
    if (LayerShield* shield = addChild(LayerShield::create(), 2)) shield->setLifeTime(shieldTime);
}

// Pages and arrows leave upwards, having come in from below; the mode button and the coins go back
// out to their own sides.
void GameLevelLayer::layerOutAction() {
    const engine::Size size = C::getSize();
    const float a = animationTime;
    // The button goes at least half a screen to the left, and further if its name needs it: on a
    // width of 1080, an away position of -404 gives way to -540.
    if (modeButton)
        modeButton->runAction(
            easedMove(a, {std::min(-size.width * 0.5f, modeButtonAwayX(modeButton, modeLabel)),
                          ScreenLayout::fromTop(0.91f)}));
    if (coinBoard)
        coinBoard->runAction(easedMove(a, {size.width * 1.5f, ScreenLayout::fromTop(0.91f)}));
    if (pageView) pageView->runAction(easedMove(a, {0, 2 * size.height}));
    if (sideLeft) sideLeft->runAction(easedMove(a, {sideLeft->getPositionX(), 2 * size.height}));
    if (sideRight) sideRight->runAction(easedMove(a, {sideRight->getPositionX(), 2 * size.height}));
}

void GameLevelLayer::onModeTouch() {
    addChild(LayerShield::create(), 2);
    layerOutAction();
    // The scene is replaced after 16% of the slide, without waiting for its end: the ease-out has
    // done much of the movement by then.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(animationTime * 0.16f), engine::CallFunc::create([] {
            if (std::shared_ptr<engine::Scene> scene = GameStartLayer::createScene())
                engine::Director::getInstance().replaceScene(scene);
        })));
}

// The amount is subtracted without a check, so the caller settles beforehand that the gold covers
// it. The new total is stored before the label is refreshed, because the counter is handed no
// value.
void GameLevelLayer::costCoin(int amount) {
    GameData::setGold(GameData::getGold() - amount);
    updateCoinLabel();
    if (!coinBoard || !coinIcon) return;
    // A second coin is animated, so the icon on the board stays in place.
    engine::Sprite* coin =
        coinBoard->addChild(engine::Sprite::createWithSpriteFrameName("coin.png"));
    if (!coin) return;
    coin->setPosition(coinIcon->getPosition());
    const float rise = C::getSize().height * 0.1f;
    // The ease wraps the rise and the fade together, so the fade runs on eased time too and is
    // over well before its nominal second. The copy then removes itself; otherwise an invisible
    // coin would stay on the board after each payment.
    coin->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::Spawn::create(
            engine::MoveBy::create(2.0f, {0, rise}), engine::FadeOut::create(1.0f))),
        engine::RemoveSelf::create()));
}

void GameLevelLayer::unlockSucceed() {
    // Null when the level to play next was not locked as the page was built; there is then nothing
    // to change.
    if (!lockedButton) return;
    // The shield's 0.65 seconds are the two halves of the animation, 0.25 to shrink and 0.4 to
    // grow back.
    if (LayerShield* shield = addChild(LayerShield::create(), 5)) shield->setLifeTime(0.65f);
    ScaleButton* button = lockedButton;
    // A scaling still running from a press would compete with the one started here.
    button->stopAllActions();
    button->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(0.25f, 0.0f)),
        engine::CallFunc::create([this, button] {
            // The pictures are swapped while the button is at scale 0, so the change itself is not
            // seen. Only the look changes: the touch handler stays the same and asks GameData
            // about the unlock.
            button->loadTextureNormal(playingNormal, engine::Button::TextureResType::Plist);
            button->loadTexturePressed(playingPressed, engine::Button::TextureResType::Plist);
            button->loadTextureDisabled(unable, engine::Button::TextureResType::Plist);
        }),
        engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 1.0f))));
}
