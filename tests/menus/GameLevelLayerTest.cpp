// Level selection through the touch path on the driven clock: the pages and their buttons'
// looks by progress and unlock, the dots and arrows, swiping, opening a level or the unlock
// dialog, paying for the unlock, the way back to the start scene, and the cleared-all dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/ClearLevelBox.h"
#include "dialogs/UnlockBox.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/events/EventDispatcher.h"
#include "host/HostAnswers.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

using testsupport::centreOf;

// The same id has to go through began, moved and ended of one gesture, or the dispatcher would see
// separate fingers.
constexpr int kFinger = 4;

// What the player sets up before opening level selection.
struct Save {
    int mode = 1;           // the mode chosen on the start scene
    int progress = 1;       // that mode's next level, 0 when all are cleared
    int lastLevel = 1;      // the level to open on
    // Without effect in mode 1, because show() writes the unlock flags of modes 2 and 3 alone.
    bool unlocked = false;  // the mode is unlocked past its free levels
    int gold = 100;         // coins
};

// Each test gets a fresh fixture and so a fresh session. A test writes the save through show(),
// drives the screen with session.tap(), swipe() or raw touches, steps the clock until the
// animation has run out, then reads the layer, GameData and the running scene.
class GameLevelLayerTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test goes on with a session that did not
    // start. GoogleTest still calls TearDown() then, which means the exits may be removed without
    // having been installed.
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        installMenuExits();
    }
    void TearDown() override { removeMenuExits(); }

    // Opens level selection as the start scene would and waits until it has flown in.
    GameLevelLayer* show(const Save& save) {
        // The save is written before the scene is created. createScene() takes no arguments, so
        // what the player set up can reach the layer through GameData alone.
        GameData::setMode(save.mode);
        GameData::setProgress(save.mode, save.progress);
        GameData::setLastLevel(save.lastLevel);
        // Both flags are written on every call, so a test that shows several modes in turn carries
        // no unlock over. Mode 2 with unlocked set gives true for 2 and false for 3; mode 1 gives
        // false for both.
        GameData::setIsUnlock(2, save.mode == 2 && save.unlocked);
        GameData::setIsUnlock(3, save.mode == 3 && save.unlocked);
        GameData::setGold(save.gold);
        engine::Director::getInstance().replaceScene(GameLevelLayer::createScene());
        // Slightly more than a second at sixty steps a second, enough for the flight to end and
        // the touch shield to go. Fewer steps would let the first tap of a test fall on the
        // shield.
        session.step(62);
        // Not owned by the test, and stale once another scene replaces this one, so a second
        // show() needs its new result. Callers check it for null before use.
        return GameLevelLayer::sharedLayer();
    }
    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    // A horizontal swipe across the middle of the screen.
    void swipe(float fromX, float toX) {
        auto& events = engine::Director::getInstance().getEventDispatcher();
        const float y = C::getSize().height * 0.3f;
        events.touchBegan(kFinger, {fromX, y});
        session.step();
        // Starting at 1 avoids a move without motion, and step 8 lands exactly on toX, so the
        // release adds no distance. From 0.8 to 0.2 of the width the finger travels 0.075 of the
        // width to the left per frame.
        for (int i = 1; i <= 8; ++i) {
            events.touchMoved(kFinger, {fromX + (toX - fromX) * static_cast<float>(i) / 8, y});
            session.step();
        }
        events.touchEnded(kFinger, {toX, y});
        // Lets the strip finish turning or bouncing back before the caller reads the page index.
        session.step(40);
    }
    static bool shows(const ScaleButton* button, std::string_view frame) {
        // Compares the frame itself with the cached one of that name, and looks at the normal
        // renderer alone. A disabled button has to be checked through getRendererDisabled()
        // instead.
        return button->getRendererNormal()->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    static int levelsOnPage(const GameLevelLayer& layer, int page) {
        int n = 0;
        // Children of other types add nothing, so a page may hold more than its level buttons.
        for (const auto& child : layer.getPageView()->getPage(page)->getChildren())
            n += dynamic_cast<ScaleButton*>(child.get()) ? 1 : 0;
        return n;
    }
    static std::string numberOn(const ScaleButton* button) {
        // The number is the child label with tag 1. A button without it yields an empty string,
        // which fails the comparison with a level number instead of dereferencing null.
        auto* label = button->getChildByTag<engine::Label>(1);
        return label ? label->getString() : "";
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), so the menu exits are
    // installed and removed while the session exists.
    BoardSession session{BoardSession::gameLevels()};
};

struct PagingCase {
    int mode;           // mode shown
    int total;          // its levels
    int pages;          // pages of twelve
    int lastPageCount;  // buttons on the last page
};

class GameLevelLayerPaging : public GameLevelLayerTest,
                             public ::testing::WithParamInterface<PagingCase> {};

TEST_P(GameLevelLayerPaging, PagesOfTwelveWithCentredDots) {
    const PagingCase c = GetParam();
    GameLevelLayer* layer = show({.mode = c.mode, .progress = 1, .lastLevel = 1});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    EXPECT_EQ(layer->getPageCount(), c.pages);
    // The layer's own count and the page view's must agree. This one is fatal because the lines
    // below index the view by page.
    ASSERT_EQ(static_cast<int>(layer->getPageView()->getPageCount()), c.pages);
    for (int page = 0; page + 1 < c.pages; ++page) EXPECT_EQ(levelsOnPage(*layer, page), 12);
    EXPECT_EQ(levelsOnPage(*layer, c.pages - 1), c.lastPageCount);
    ASSERT_NE(layer->getLevelButton(c.total), nullptr);
    // One past the last level gives null, so asking for a level the mode lacks is allowed but the
    // result must be checked.
    EXPECT_EQ(layer->getLevelButton(c.total + 1), nullptr);
    EXPECT_EQ(numberOn(layer->getLevelButton(c.total)), std::to_string(c.total));

    // The last page's rows fill from the top, three to a row, on the same grid as a full page.
    const float step = layer->getGridStep();
    // Level 1 sits in the top left cell and serves as the origin for the last page too, since
    // positions are relative to the page holding the button.
    const engine::Vec2 first = layer->getLevelButton(1)->getPosition();
    for (int i = 0; i < c.lastPageCount; ++i) {
        // In mode 1 the last page begins at 6 * 12 + 1 = 73. With i = 9 this is level 82, in
        // column 9 % 3 = 0 and row 9 / 3 = 3, three steps below the first row.
        const int level = (c.pages - 1) * 12 + 1 + i;
        const engine::Vec2 at = layer->getLevelButton(level)->getPosition();
        EXPECT_FLOAT_EQ(at.x, first.x + step * static_cast<float>(i % 3)) << level;
        EXPECT_FLOAT_EQ(at.y, first.y - step * static_cast<float>(i / 3)) << level;
    }

    // Dots one dot step apart, centred on the middle of the screen.
    const auto& dots = layer->getDotRow()->getChildren();
    ASSERT_EQ(static_cast<int>(dots.size()), c.pages);
    // Seven pages give -3, so the dots run from -3 to 3 steps around the row's origin. Eight give
    // -3.5, and the origin falls between the two middle dots.
    const float offset = -0.5f * static_cast<float>(c.pages - 1);
    for (int i = 0; i < c.pages; ++i) {
        // A dot's tag is its page index, which the other tests rely on to find the dot of a page.
        const engine::Node* dot = layer->getDotRow()->getChildByTag(i);
        ASSERT_NE(dot, nullptr);
        EXPECT_NEAR(dot->getPositionX(), (offset + static_cast<float>(i)) * layer->getDotStep(),
                    1e-3f);
    }
}

// Pages are the total divided by twelve, rounded up, and the rest goes on the last: 82 - 72 = 10,
// 90 - 84 = 6 and 93 - 84 = 9. Changing a mode's number of levels means changing its row here.
INSTANTIATE_TEST_SUITE_P(Modes, GameLevelLayerPaging,
                         ::testing::Values(PagingCase{1, 82, 7, 10}, PagingCase{2, 90, 8, 6},
                                           PagingCase{3, 93, 8, 9}));

TEST_F(GameLevelLayerTest, ButtonsShowClearedPlayingAndDisabledByProgress) {
    // Progress names the next level to play, so with 8 the levels 1 to 7 are cleared, 8 is being
    // played and 9 to 82 are disabled.
    GameLevelLayer* layer = show({.mode = 1, .progress = 8, .lastLevel = 8});
    ASSERT_NE(layer, nullptr);
    for (int level = 1; level <= 82; ++level) {
        const ScaleButton* button = layer->getLevelButton(level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(numberOn(button), std::to_string(level));
        if (level < 8) {
            // The look tables are indexed by mode - 1, hence 0 for mode 1.
            EXPECT_TRUE(shows(button, AssetCatalog::kLevelClearedA[0])) << level;
            EXPECT_TRUE(button->isEnabled()) << level;
        } else if (level == 8) {
            EXPECT_TRUE(shows(button, AssetCatalog::kLevelPlayingA[0]));
            EXPECT_TRUE(button->isEnabled());
        } else {
            EXPECT_FALSE(button->isEnabled()) << level;
            EXPECT_TRUE(button->getRendererDisabled()->isVisible()) << level;
        }
    }
    EXPECT_EQ(layer->getLockedButton(), nullptr);
}

TEST_F(GameLevelLayerTest, EveryLevelClearedShowsAllClearedAndTouchable) {
    // Progress 0 is the special value for a finished mode. Compared like an ordinary next level it
    // would leave nothing cleared, as no level is below 0.
    GameLevelLayer* layer = show({.mode = 3, .progress = 0, .lastLevel = 93});
    ASSERT_NE(layer, nullptr);
    for (int level = 1; level <= 93; ++level) {
        const ScaleButton* button = layer->getLevelButton(level);
        EXPECT_TRUE(shows(button, AssetCatalog::kLevelClearedA[2])) << level;
        EXPECT_TRUE(button->isEnabled()) << level;
    }
    // Level 93 gives (93 - 1) / 12 = 7, the last of eight pages counted from 0.
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 7);
}

struct LockCase {
    int mode;          // copy or double
    bool unlocked;     // the mode is unlocked
    const char* look;  // the frame of level 21
};

class GameLevelLayerLock : public GameLevelLayerTest,
                           public ::testing::WithParamInterface<LockCase> {};

// Level 21 is the next to play and the first past the twenty free ones, so the lock and the
// playing look compete for the same button. The unlock flag decides between them.
TEST_P(GameLevelLayerLock, TheLevelPastTheFreeOnesIsLockedUnlessUnlocked) {
    const LockCase c = GetParam();
    GameLevelLayer* layer =
        show({.mode = c.mode, .progress = 21, .lastLevel = 21, .unlocked = c.unlocked});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_TRUE(shows(layer->getLevelButton(20), AssetCatalog::kLevelClearedA[c.mode - 1]));
    EXPECT_TRUE(shows(layer->getLevelButton(21), c.look));
    // Enabled even when locked, because the tap on it is what opens the unlock dialog.
    EXPECT_TRUE(layer->getLevelButton(21)->isEnabled());
    EXPECT_FALSE(layer->getLevelButton(22)->isEnabled());
    // Two truths are compared: while locked, the locked button must be level 21; once unlocked, it
    // must be something else, null included.
    EXPECT_EQ(layer->getLockedButton() == layer->getLevelButton(21), !c.unlocked);
}

// The looks are spelled out as frame names here, while level 20 above is checked through the
// catalogue's table.
INSTANTIATE_TEST_SUITE_P(Modes, GameLevelLayerLock,
                         ::testing::Values(LockCase{2, false, "level_button_lock_2_a.png"},
                                           LockCase{2, true, "level_button_gaming_2_a.png"},
                                           LockCase{3, false, "level_button_lock_3_a.png"},
                                           LockCase{3, true, "level_button_gaming_3_a.png"}));

struct OpenPageCase {
    int lastLevel;  // the level most recently opened
    int page;       // the page shown first
};

class GameLevelLayerOpenPage : public GameLevelLayerTest,
                               public ::testing::WithParamInterface<OpenPageCase> {};

// A finished mode is used so that progress cannot decide the page: only the last level differs
// between the cases.
TEST_P(GameLevelLayerOpenPage, OpensOnThePageOfTheLastLevelWithItsDotAndArrows) {
    const OpenPageCase c = GetParam();
    GameLevelLayer* layer = show({.mode = 1, .progress = 0, .lastLevel = c.lastLevel});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(GameLevelLayer::pageOfLevel(c.lastLevel), c.page);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), c.page);
    EXPECT_EQ(layer->getCurrentDot(), c.page);
    for (int i = 0; i < layer->getPageCount(); ++i)
        EXPECT_EQ(layer->getDotRow()->getChildByTag(i)->getOpacity(), i == c.page ? 255 : 100);
    // An arrow is hidden by opacity 0. Page 6 is the last of mode 1, so the right arrow goes there
    // and the left one on page 0.
    EXPECT_EQ(layer->getLeftArrow()->getOpacity(), c.page == 0 ? 0 : 255);
    EXPECT_EQ(layer->getRightArrow()->getOpacity(), c.page == 6 ? 0 : 255);
}

// The pairs lie on either side of a page boundary: (12 - 1) / 12 = 0 but (13 - 1) / 12 = 1, and
// likewise 24 gives 1 and 25 gives 2.
INSTANTIATE_TEST_SUITE_P(LastLevels, GameLevelLayerOpenPage,
                         ::testing::Values(OpenPageCase{1, 0}, OpenPageCase{12, 0},
                                           OpenPageCase{13, 1}, OpenPageCase{24, 1},
                                           OpenPageCase{25, 2}, OpenPageCase{82, 6}));

TEST_F(GameLevelLayerTest, ALastLevelOutsideTheModeOpensTheNearestPage) {
    // Level 500 would work out as page 41 where the last is 6, and 0 and -3 lie before the first
    // level. The page is held within range, and the dot with it, since no dot has a tag beyond the
    // pages.
    for (const auto& [last, page] : {std::pair{0, 0}, std::pair{-3, 0}, std::pair{500, 6}}) {
        GameLevelLayer* layer = show({.mode = 1, .progress = 8, .lastLevel = last});
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), page) << last;
        EXPECT_EQ(layer->getCurrentDot(), page) << last;
        EXPECT_EQ(layer->getDotRow()->getChildByTag(page)->getOpacity(), 255) << last;
    }
}

// A node's content rectangle on the screen.
engine::Rect screenBox(const engine::Node& node) {
    // Both corners are converted, then ordered by min and abs, so a mirrored node still gets a
    // positive width and height. For a rotated node two corners would not describe the whole
    // outline.
    const engine::Vec2 low = node.convertToWorldSpace({0, 0});
    const engine::Size size = node.getContentSize();
    const engine::Vec2 high = node.convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

TEST_F(GameLevelLayerTest, TheScreenNamesItsModeBesideTheModeButton) {
    for (int mode = 1; mode <= 3; ++mode) {
        GameLevelLayer* layer = show({.mode = mode, .progress = 3, .lastLevel = 3});
        ASSERT_NE(layer, nullptr);
        const engine::Label* name = layer->getModeLabel();
        ASSERT_NE(name, nullptr) << "mode " << mode;
        EXPECT_EQ(name->getString(),
                  C::getStringFromDictionary(AssetCatalog::kModeNames[mode - 1]));
        const engine::Rect box = screenBox(*name);
        EXPECT_GE(box.getMinX(), screenBox(*layer->getModeButton()).getMaxX()) << "mode " << mode;
        EXPECT_LE(box.getMaxX(), C::getSize().width) << "mode " << mode;
        // The label's parent is measured, not the label, so the name must stay clear of the whole
        // coin counter and not just its digits.
        EXPECT_FALSE(box.intersects(screenBox(*layer->getCoinLabel()->getParent())))
            << "mode " << mode;
    }
}

TEST_F(GameLevelLayerTest, EverythingFliesInAndTouchesWaitForIt) {
    // Set by hand instead of through show(), which would step past the flight this test wants to
    // watch.
    GameData::setMode(1);
    GameData::setProgress(1, 8);
    GameData::setLastLevel(8);
    engine::Director::getInstance().replaceScene(GameLevelLayer::createScene());
    session.step();
    GameLevelLayer* layer = GameLevelLayer::sharedLayer();
    ASSERT_NE(layer, nullptr);
    const engine::Size size = C::getSize();
    EXPECT_LT(layer->getPageView()->getPositionY(), 0);
    // Half-way the level under the finger is not taken: a shield lies over everything.
    session.step(20);
    // Level 3 is cleared with progress 8, so without the shield this tap could open it.
    session.tap(layer->getLevelButton(3));
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    session.step(40);
    EXPECT_FLOAT_EQ(layer->getPageView()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(layer->getModeButton()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(layer->getModeButton()->getPositionY(), size.height * 0.91f);
    EXPECT_NEAR(layer->getLeftArrow()->getPositionY(), size.height * 0.5f, 1e-3f);
    // The shield must be gone from the layer after the flight, or it would go on swallowing
    // touches.
    for (const auto& child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<LayerShield*>(child.get()), nullptr);
}

TEST_F(GameLevelLayerTest, ArrowsTurnPagesAndDoNothingAtTheEnds) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 0, .lastLevel = 1});
    ASSERT_NE(layer, nullptr);
    // Counted after the flight, so sounds from opening the screen do not matter and a difference
    // can come only from the tap.
    const std::size_t clicksBefore = session.sound().only("play").size();
    session.tap(layer->getLeftArrow());
    session.step(40);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 0);
    // The hidden arrow clicks silently.
    EXPECT_EQ(session.sound().only("play").size(), clicksBefore);

    session.tap(layer->getRightArrow());
    session.step(40);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    // The strip's offset is minus the page index times the screen width.
    EXPECT_FLOAT_EQ(layer->getPageView()->getScrollOffset(), -C::getSize().width);
    // The page-turn event at the end of the slide keeps the new page's dot lit.
    EXPECT_EQ(layer->getCurrentDot(), 1);
    EXPECT_EQ(layer->getDotRow()->getChildByTag(1)->getOpacity(), 255);
    EXPECT_EQ(layer->getDotRow()->getChildByTag(0)->getOpacity(), 100);
    EXPECT_EQ(layer->getLeftArrow()->getOpacity(), 255);

    // From page 1 five taps reach page 6. The remaining three fall where the arrow is now hidden
    // and must not move the strip further.
    for (int i = 0; i < 8; ++i) {
        session.tap(layer->getRightArrow());
        session.step(40);
    }
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 6);
    EXPECT_EQ(layer->getRightArrow()->getOpacity(), 0);
    EXPECT_EQ(layer->getDotRow()->getChildByTag(6)->getOpacity(), 255);
}

// An arrow hidden at the end of the pages is not there for the finger either: a drag that
// starts on it moves the page strip beneath, and it takes taps again once it shows.
TEST_F(GameLevelLayerTest, AHiddenArrowTakesNoTouchAndThePagesBeneathGetIt) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 0, .lastLevel = 1});
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getLeftArrow()->getOpacity(), 0);
    auto& events = engine::Director::getInstance().getEventDispatcher();
    const engine::Vec2 from = centreOf(layer->getLeftArrow());
    events.touchBegan(kFinger, from);
    session.step();
    for (int i = 1; i <= 4; ++i) {
        events.touchMoved(kFinger, from + engine::Vec2{40.0f * static_cast<float>(i), 0});
        session.step();
    }
    // Read before the release, because the strip springs back to 0 afterwards. Page 0 is the
    // first, so a drag to the right pulls it past its start and the offset turns positive.
    EXPECT_GT(layer->getPageView()->getScrollOffset(), 0.0f) << "the strip follows the finger";
    events.touchEnded(kFinger, from + engine::Vec2{160.0f, 0});
    session.step(40);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 0);

    // Turning to page 1 brings the left arrow back. The tap on it must then return to page 0,
    // which shows that it takes touches again.
    session.tap(layer->getRightArrow());
    session.step(40);
    ASSERT_EQ(layer->getLeftArrow()->getOpacity(), 255);
    session.tap(layer->getLeftArrow());
    session.step(40);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 0);
}

TEST_F(GameLevelLayerTest, SwipesTurnPagesAndTheDotsFollow) {
    GameLevelLayer* layer = show({.mode = 2, .progress = 30, .lastLevel = 1, .unlocked = true});
    ASSERT_NE(layer, nullptr);
    const float w = C::getSize().width;
    swipe(w * 0.8f, w * 0.2f);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(layer->getCurrentDot(), 1);
    EXPECT_EQ(layer->getDotRow()->getChildByTag(1)->getOpacity(), 255);
    EXPECT_EQ(layer->getDotRow()->getChildByTag(0)->getOpacity(), 100);
    // Past the first page the strip only bounces back.
    swipe(w * 0.2f, w * 0.8f);
    // The first swipe to the right returns from page 1 to page 0, and this second one has no page
    // left to turn to.
    swipe(w * 0.2f, w * 0.8f);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(layer->getPageView()->getScrollOffset(), 0);
    EXPECT_EQ(layer->getLeftArrow()->getOpacity(), 0);
    // A swipe that starts on a level button turns the page and does not open the level.
    auto& events = engine::Director::getInstance().getEventDispatcher();
    // Level 3 is in the rightmost column of page 0, which leaves room for a drag of 0.64 of the
    // width to the left. It is playable with progress 30, so it would open if the gesture counted
    // as a tap.
    const engine::Vec2 from = centreOf(layer->getLevelButton(3));
    events.touchBegan(kFinger, from);
    session.step();
    for (int i = 1; i <= 8; ++i) {
        events.touchMoved(kFinger, from - engine::Vec2{w * 0.08f * static_cast<float>(i), 0});
        session.step();
    }
    events.touchEnded(kFinger, from - engine::Vec2{w * 0.64f, 0});
    session.step(40);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
}

TEST_F(GameLevelLayerTest, APlayableLevelOpensTheBoardOnItThroughACrossFade) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 20, .lastLevel = 20});
    ASSERT_NE(layer, nullptr);
    // Level 17 on the second page: its number is the page's base plus its place.
    session.tap(layer->getLevelButton(17));
    EXPECT_EQ(GameData::getLevel(), 17);
    // The level is stored at the tap itself, while the fade has only begun. The board is checked
    // after the 35 steps that outlast it.
    EXPECT_TRUE(engine::Director::getInstance().isSceneTransitionRunning());
    session.step(35);
    EXPECT_FALSE(engine::Director::getInstance().isSceneTransitionRunning());
    EXPECT_EQ(running()->getName(), "MyGame");
    ASSERT_NE(MyGame::sharedGame(), nullptr);
    EXPECT_EQ(MyGame::sharedGame()->getMode(), 1);
    EXPECT_EQ(MyGame::sharedGame()->getLevel(), 17);
}

// While the next page slides in, the page view already names it; a button of the page leaving
// must still open its own level, not the one in its place on the next page.
TEST_F(GameLevelLayerTest, AButtonTouchedWhileThePageSlidesOpensItsOwnLevel) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 8, .lastLevel = 1});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getRightArrow());
    session.step(3);
    const ScaleButton* three = layer->getLevelButton(3);
    // Without this the test would prove nothing. The view already names page 1 here, so a level
    // worked out from the current page would be 12 + 3 = 15 instead of 3.
    ASSERT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    ASSERT_GT(centreOf(three).x, 0);  // still on screen
    session.tap(three);
    session.step(35);
    EXPECT_EQ(running()->getName(), "MyGame");
    EXPECT_EQ(GameData::getLevel(), 3);
    ASSERT_NE(MyGame::sharedGame(), nullptr);
    EXPECT_EQ(MyGame::sharedGame()->getLevel(), 3);
}

TEST_F(GameLevelLayerTest, ADisabledLevelTakesNoTouch) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 20, .lastLevel = 20});
    ASSERT_NE(layer, nullptr);
    // Level 22 is on the page shown, as (22 - 1) / 12 = 1 is also the page of level 20. The tap
    // therefore reaches the button's place and fails because it is disabled.
    session.tap(layer->getLevelButton(22));
    session.step(40);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    // show() never sets the level, so 1 is the session's starting value and means that no level
    // was chosen.
    EXPECT_EQ(GameData::getLevel(), 1);
}

TEST_F(GameLevelLayerTest, TheFreeLevelOfALockedModeStillOpens) {
    GameLevelLayer* layer = show({.mode = 2, .progress = 21, .lastLevel = 21});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getLevelButton(20));
    // Checked right after the tap, since the dialog of a locked level exists at that moment,
    // before any further step.
    EXPECT_EQ(UnlockBox::sharedLayer(), nullptr);
    session.step(35);
    EXPECT_EQ(running()->getName(), "MyGame");
    EXPECT_EQ(MyGame::sharedGame()->getLevel(), 20);
}

TEST_F(GameLevelLayerTest, TheLockedLevelOpensTheUnlockDialogWithoutTheBalance) {
    GameLevelLayer* layer = show({.mode = 2, .progress = 21, .lastLevel = 21, .gold = 700});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getLevelButton(21));
    UnlockBox* dialog = UnlockBox::sharedLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), layer);
    EXPECT_EQ(dialog->getLocalZOrder(), 2);
    EXPECT_EQ(dialog->getBalance(), nullptr);
    // The last sound played is the dialog's, so it comes after whatever the button itself plays.
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kSoundSmallBox);
    session.step(30);
    EXPECT_TRUE(dialog->getUnlockButton()->isEnabled());
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    EXPECT_EQ(GameData::getLevel(), 1);

    // Closing in level selection only closes the dialog.
    session.tap(dialog->getCloseButton());
    session.step(30);
    EXPECT_EQ(UnlockBox::sharedLayer(), nullptr);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    EXPECT_EQ(GameData::getGold(), 700);
    EXPECT_FALSE(GameData::getIsUnlock(2));
}

TEST_F(GameLevelLayerTest, UnlockingWithCoinsPaysRelabelsAndOpensTheModeOnly) {
    // Exactly the price, the smallest amount that suffices; another test covers 499.
    GameLevelLayer* layer = show({.mode = 2, .progress = 21, .lastLevel = 21, .gold = 500});
    ASSERT_NE(layer, nullptr);
    // A flag a level left set does not make this the level's dialog.
    GameData::setInGameUnlock(true);
    session.tap(layer->getLevelButton(21));
    UnlockBox* dialog = UnlockBox::sharedLayer();
    ASSERT_NE(dialog, nullptr);
    session.step(30);
    session.tap(dialog->getUnlockButton());
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kSoundUnlock);
    // Nothing is paid until the lock has sprung open and the dialog has gone (2.04 s).
    session.step(118);
    // Up to here closing the app would cost the player nothing, as coins and unlock flag change
    // together at the end of the animation.
    EXPECT_EQ(GameData::getGold(), 500);
    EXPECT_FALSE(GameData::getIsUnlock(2));
    // At sixty steps a second 2.04 s is about 122.4 steps, which lies between the 118 before and
    // the 124 reached now. A change to the animation's length must move both numbers.
    session.step(6);
    EXPECT_EQ(UnlockBox::sharedLayer(), nullptr);
    EXPECT_EQ(GameData::getGold(), 0);
    EXPECT_EQ(layer->getCoinLabel()->getString(), "0");
    EXPECT_TRUE(GameData::getIsUnlock(2));
    // Read from the store directly to pin the key, which saved games depend on.
    EXPECT_TRUE(GameData::store().getBool("unlock_copy", false));
    EXPECT_FALSE(GameData::getIsUnlock(3));
    // The button changes from the lock to the playing look in an animation, and has to end at full
    // scale.
    session.step(45);
    ScaleButton* button = layer->getLevelButton(21);
    EXPECT_TRUE(shows(button, AssetCatalog::kLevelPlayingA[1]));
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    // Now it opens the board.
    session.tap(button);
    session.step(35);
    EXPECT_EQ(running()->getName(), "MyGame");
    EXPECT_EQ(MyGame::sharedGame()->getLevel(), 21);
}

// A share answered while the unlock dialog is open on level selection pays straight to the
// store; the counter behind the dialog shows it, counted up.
TEST_F(GameLevelLayerTest, ARewardPaidWhileADialogIsOpenShowsInTheCounter) {
    GameLevelLayer* layer = show({.mode = 2, .progress = 21, .lastLevel = 21, .gold = 400});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getLevelButton(21));
    ASSERT_NE(UnlockBox::sharedLayer(), nullptr);
    session.step(30);
    ASSERT_FALSE(GameData::getIsShare());
    HostAnswers::shareSucceeded();
    // Read before any step: the coins are in the store at once, and only the label takes time to
    // follow.
    EXPECT_EQ(GameData::getGold(), 400 + C::kShareGold);
    session.step(10);
    const int counting = std::stoi(layer->getCoinLabel()->getString());
    // Strictly between both ends, which tells a counter that is running from one that jumped or
    // has not started.
    EXPECT_GT(counting, 400);
    EXPECT_LT(counting, 400 + C::kShareGold);
    session.step(30);
    EXPECT_EQ(layer->getCoinLabel()->getString(), std::to_string(400 + C::kShareGold));
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kSoundGetCoins);
}

TEST_F(GameLevelLayerTest, ShortOfCoinsTheUnlockButtonIsDisabled) {
    GameLevelLayer* layer = show({.mode = 3, .progress = 21, .lastLevel = 21, .gold = 499});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getLevelButton(21));
    UnlockBox* dialog = UnlockBox::sharedLayer();
    ASSERT_NE(dialog, nullptr);
    session.step(30);
    EXPECT_FALSE(dialog->getUnlockButton()->isEnabled());
    EXPECT_TRUE(dialog->getUnlockButton()->getRendererDisabled()->isVisible());
    session.tap(dialog->getUnlockButton());
    // Longer than the 124 steps a paid unlock needs, so a payment wrongly begun by this tap would
    // have shown by now.
    session.step(150);
    EXPECT_EQ(GameData::getGold(), 499);
    EXPECT_FALSE(GameData::getIsUnlock(3));
    EXPECT_EQ(UnlockBox::sharedLayer(), dialog);
    EXPECT_TRUE(shows(layer->getLevelButton(21), AssetCatalog::kLevelLockA[2]));
}

// A reward that arrives while the dialog is open and makes the coins suffice opens the way.
TEST_F(GameLevelLayerTest, ARewardThatMakesTheCoinsSufficeEnablesTheUnlockButton) {
    GameLevelLayer* layer = show({.mode = 2, .progress = 21, .lastLevel = 21, .gold = 300});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getLevelButton(21));
    UnlockBox* dialog = UnlockBox::sharedLayer();
    ASSERT_NE(dialog, nullptr);
    session.step(30);
    ASSERT_FALSE(dialog->getUnlockButton()->isEnabled());
    HostAnswers::shareSucceeded();
    // Ties the amounts together: 300 coins and one share reward make exactly the unlock price. If
    // either constant changes, the starting gold above has to follow.
    ASSERT_EQ(GameData::getGold(), C::kUnlockGold);
    // The dialog notices the new balance in its next frame, not within the call that paid.
    session.step();
    EXPECT_TRUE(dialog->getUnlockButton()->isEnabled());
    session.tap(dialog->getUnlockButton());
    session.step(150);
    EXPECT_TRUE(GameData::getIsUnlock(2));
    EXPECT_EQ(GameData::getGold(), 0);
}

TEST_F(GameLevelLayerTest, TheModeButtonFliesOutAndGoesBackToTheStart) {
    GameLevelLayer* layer = show({.mode = 1, .progress = 5, .lastLevel = 5});
    ASSERT_NE(layer, nullptr);
    session.tap(layer->getModeButton());
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
    // Nothing can be touched once it has been pressed.
    session.tap(layer->getLevelButton(2));
    // Level 2 is cleared and on the page shown, so it would be stored as chosen if the touch got
    // through while the screen flies out.
    EXPECT_EQ(GameData::getLevel(), 1);
    session.step(10);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
}

TEST_F(GameLevelLayerTest, TheClearedAllDialogComesOnceASecondAfterArriving) {
    GameData::setShowFinishAll(true);
    GameLevelLayer* layer = show({.mode = 1, .progress = 0, .lastLevel = 82});
    ASSERT_NE(layer, nullptr);
    // The flag is used up by the time the dialog stands, which keeps it from appearing on the next
    // visit.
    EXPECT_FALSE(GameData::getShowFinishAll());
    ClearLevelBox* dialog = nullptr;
    // Found by type among the layer's children. The null check below then also proves that it came
    // within the steps show() takes.
    for (const auto& child : layer->getChildren()) {
        if (auto* box = dynamic_cast<ClearLevelBox*>(child.get())) dialog = box;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 4);
    session.step(30);
    EXPECT_FLOAT_EQ(dialog->getBox()->getScale(), 1.0f);
    session.tap(dialog->getConfirmButton());
    session.step(25);
    for (const auto& child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<ClearLevelBox*>(child.get()), nullptr);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");

    // Coming back later shows no dialog.
    layer = show({.mode = 1, .progress = 0, .lastLevel = 82});
    // Together with the 62 steps in show() this is about two seconds, well past the moment the
    // dialog appeared the first time.
    session.step(60);
    for (const auto& child : layer->getChildren())
        EXPECT_EQ(dynamic_cast<ClearLevelBox*>(child.get()), nullptr);
}

}  // namespace
