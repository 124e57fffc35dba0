// The start scene through the touch path on the driven clock: the progress shown per mode, the
// drag band, swipes and arrows changing the mode and the blurred background catching up, the
// way to level selection by the start button or a tap on the middle page, and the one-time
// swipe hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "board/BoardSession.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "menus/GameAboutLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/MyPage.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kFinger = 5;

// The saved state the start scene opens with.
struct Save {
    int mode = 1;                 // the mode last chosen
    int progress[3] = {1, 1, 1};  // next level to clear per mode, 0 when all are cleared
    bool modeHelpSeen = false;    // the swipe hint was done
};

class GameStartLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    // Opens the start scene as the intro does and waits until it has flown in.
    GameStartLayer* show(const Save& save, int frames = 62) {
        GameData::setMode(save.mode);
        for (int m = 1; m <= 3; ++m) GameData::setProgress(m, save.progress[m - 1]);
        GameData::setHaveModeHelp(save.modeHelpSeen);
        GameData::setHaveModeHelpBox(save.modeHelpSeen);
        engine::Director::getInstance().replaceScene(GameStartLayer::createScene());
        session.step(frames);
        return startLayer();
    }
    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    static GameStartLayer* startLayer() {
        engine::Scene* scene = running();
        if (!scene || scene->getName() != "GameStartLayer" || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<GameStartLayer*>(scene->getChildren().front().get());
    }
    engine::EventDispatcher& events() {
        return engine::Director::getInstance().getEventDispatcher();
    }
    // A horizontal drag of `dx` starting at `from`, in eight moves.
    void drag(engine::Vec2 from, float dx) {
        events().touchBegan(kFinger, from);
        session.step();
        for (int i = 1; i <= 8; ++i) {
            events().touchMoved(kFinger, {from.x + dx * static_cast<float>(i) / 8, from.y});
            session.step();
        }
        events().touchEnded(kFinger, {from.x + dx, from.y});
        session.step();
    }
    engine::Vec2 carouselPoint() const {
        const engine::Size s = C::getSize();
        return {s.width * 0.5f, s.height * 0.56f};
    }
    int clicks() {
        int n = 0;
        for (const auto& call : session.sound().only("play"))
            n += call.file == AssetCatalog::kSoundButton;
        return n;
    }
    static bool showsBlur(const engine::Sprite* sprite, int mode) {
        return sprite->getTexture() ==
               engine::TextureCache::getInstance()
                   .getTextureForKey(AssetCatalog::kBlurBackgrounds[mode - 1])
                   .get();
    }
    // Steps until level selection runs; frames taken or -1.
    int untilLevelSelection(int limit = 120) {
        for (int i = 0; i <= limit; ++i) {
            if (running() && running()->getName() == "GameLevelLayer") return i;
            session.step();
        }
        return -1;
    }

    BoardSession session{BoardSession::gameLevels()};
};

struct ProgressCase {
    int mode;             // mode shown
    int progress;         // its saved progress
    std::string numbers;  // the end of the progress text
    float percentage;     // where the bar ends
};

class GameStartLayerProgress : public GameStartLayerTest,
                               public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(GameStartLayerProgress, TextAndBarShowTheClearedLevels) {
    const ProgressCase c = GetParam();
    Save save{.mode = c.mode};
    save.progress[c.mode - 1] = c.progress;
    GameStartLayer* layer = show(save);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCarousel()->getNowPage(), c.mode);
    EXPECT_EQ(layer->getProgressText()->getString(),
              C::getStringFromDictionary("progress") + " " + c.numbers);
    EXPECT_EQ(layer->getModeLabel()->getString(),
              C::getStringFromDictionary(AssetCatalog::kModeNames[c.mode - 1]));
    EXPECT_NEAR(layer->getProgressBar()->getPercentage(), c.percentage, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameStartLayerProgress,
                         ::testing::Values(ProgressCase{2, 1, "0 / 90", 0.0f},
                                           ProgressCase{2, 0, "90 / 90", 100.0f},
                                           ProgressCase{1, 25, "24 / 82", 24 * 100.0f / 82},
                                           ProgressCase{3, 94, "93 / 93", 100.0f},
                                           ProgressCase{3, 47, "46 / 93", 46 * 100.0f / 93}));

TEST_F(GameStartLayerTest, PartsFlyInFromBelowUnderAShield) {
    GameStartLayer* layer = show({}, 1);
    ASSERT_NE(layer, nullptr);
    const engine::Size s = C::getSize();
    EXPECT_LT(layer->getStartButton()->getPositionY(), 0);
    EXPECT_LT(layer->getCarousel()->getPositionY(), 0);
    // A tap on the start button while everything flies in does nothing.
    session.step(20);
    session.tap({s.width * 0.5f, s.height * 0.12f});
    session.step(60);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
    EXPECT_NEAR(layer->getStartButton()->getPositionY(), s.height * 0.12f, 0.5f);
    EXPECT_NEAR(layer->getCarousel()->getPositionY(), 0, 0.5f);
    EXPECT_NEAR(layer->getModeLabel()->getPositionY(), s.height * 0.84f, 0.5f);
    EXPECT_NEAR(layer->getAboutButton()->getPositionX(), 0, 0.5f);
}

TEST_F(GameStartLayerTest, DragsOutsideTheBandLeaveTheCarouselAlone) {
    GameStartLayer* layer = show({});
    const engine::Size s = C::getSize();
    for (const float y : {s.height * 0.3f, s.height * 0.8f}) {
        SCOPED_TRACE(y);
        drag({s.width * 0.5f, y}, -500);
        session.step(40);
        EXPECT_EQ(layer->getCarousel()->getNowPage(), 1);
        EXPECT_NEAR(layer->getCarousel()->getMiddleSprite()->getPositionX(), s.width * 0.5f, 0.01f);
    }
    // The band's edges still count.
    drag({s.width * 0.5f, s.height * 0.35f}, -500);
    EXPECT_EQ(layer->getCarousel()->getNowPage(), 2);
}

struct SwipeCase {
    int from;  // mode in the middle
    float dx;  // finger motion
    int to;    // mode in the middle afterwards
};

class GameStartLayerSwipe : public GameStartLayerTest,
                            public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GameStartLayerSwipe, ASwipeTurnsTheRingAndRelabels) {
    const SwipeCase c = GetParam();
    GameStartLayer* layer = show({.mode = c.from});
    drag(carouselPoint(), c.dx);
    EXPECT_EQ(layer->getCarousel()->getNowPage(), c.to);
    EXPECT_EQ(layer->getModeLabel()->getString(),
              C::getStringFromDictionary(AssetCatalog::kModeNames[c.to - 1]));
    session.step(40);
    // The saved mode changes only on the way to level selection.
    EXPECT_EQ(GameData::getMode(), c.from);
    EXPECT_TRUE(showsBlur(layer->getShownBlur(), c.to));
    EXPECT_NEAR(layer->getCarousel()->getMiddleSprite()->getPositionX(), carouselPoint().x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, GameStartLayerSwipe,
                         ::testing::Values(SwipeCase{1, -400, 2}, SwipeCase{1, 400, 3},
                                           SwipeCase{3, -400, 1}, SwipeCase{2, 400, 1},
                                           SwipeCase{2, -200, 2}, SwipeCase{2, 200, 2}));

TEST_F(GameStartLayerTest, ACancelledTouchSettlesTheRingLikeAShortRelease) {
    GameStartLayer* layer = show({.mode = 2});
    const engine::Vec2 from = carouselPoint();
    events().touchBegan(kFinger, from);
    session.step();
    for (int i = 1; i <= 8; ++i) {
        events().touchMoved(kFinger, {from.x + 200.0f * static_cast<float>(i) / 8, from.y});
        session.step();
    }
    MyPage* carousel = layer->getCarousel();
    ASSERT_GT(carousel->getMiddleSprite()->getPositionX(), from.x + 50.0f);
    // An incoming call takes the touch away.
    events().touchCancelled(kFinger, {from.x + 200.0f, from.y});
    session.step(40);
    EXPECT_EQ(carousel->getNowPage(), 2);
    EXPECT_NEAR(carousel->getMiddleSprite()->getPositionX(), from.x, 0.5f);
    EXPECT_NEAR(carousel->getMiddleSprite()->getScale(), 1.0f, 1e-3f);
    EXPECT_EQ(carousel->getMiddleSprite()->getOpacity(), 255);
    EXPECT_EQ(carousel->getSideSprite()->getOpacity(), 0);
    // Neither a tap nor a turn: the scene stays.
    session.step(60);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
    EXPECT_EQ(layer->getModeLabel()->getString(),
              C::getStringFromDictionary(AssetCatalog::kModeNames[1]));
}

struct ArrowCase {
    std::vector<int> presses;  // -1 left arrow, +1 right arrow, quickly one after the other
    int firstFade;             // the mode the first cross-fade shows
    int finalBlur;             // the blur shown once everything settled
    bool secondFade;           // a catching-up fade ran
};

class GameStartLayerArrows : public GameStartLayerTest,
                             public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(GameStartLayerArrows, QuickPressesRunOneFadeAndThenCatchUp) {
    const ArrowCase c = GetParam();
    GameStartLayer* layer = show({});
    for (const int press : c.presses)
        session.tap(press < 0 ? static_cast<engine::Node*>(layer->getLeftArrow())
                              : layer->getRightArrow());
    // The first fade is still running: its incoming picture is the first mode chosen.
    EXPECT_FALSE(layer->isBlurIdle());
    EXPECT_TRUE(showsBlur(layer->getShownBlur(), c.firstFade));
    session.step(30 - 2 * static_cast<int>(c.presses.size()) + 3);
    EXPECT_EQ(layer->isBlurIdle(), !c.secondFade);
    session.step(32);
    EXPECT_TRUE(layer->isBlurIdle());
    EXPECT_TRUE(showsBlur(layer->getShownBlur(), c.finalBlur));
    EXPECT_EQ(layer->getShownBlur()->getOpacity(), 255);
    EXPECT_EQ(layer->getShownBlur()->getLocalZOrder(), -1);
    EXPECT_EQ(layer->getCarousel()->getNowPage(), c.finalBlur);
}

INSTANTIATE_TEST_SUITE_P(Presses, GameStartLayerArrows,
                         ::testing::Values(ArrowCase{{1, 1, 1}, 2, 1, true},
                                           ArrowCase{{1, 1, -1}, 2, 2, false},
                                           ArrowCase{{-1, -1}, 3, 2, true},
                                           ArrowCase{{1}, 2, 2, false}));

TEST_F(GameStartLayerTest, StartButtonSavesTheModeAndOpensLevelSelectionOnce) {
    GameStartLayer* layer = show({.mode = 1, .progress = {5, 0, 1}});
    session.tap(layer->getRightArrow());
    session.step(40);
    session.tap(layer->getStartButton());
    EXPECT_EQ(GameData::getMode(), 2);
    // A cleared mode opens on its last level.
    EXPECT_EQ(GameData::getLastLevel(), C::kCopyLevelTot);
    const int frames = untilLevelSelection();
    ASSERT_GE(frames, 0);
    // The carousel is well on its way up by then, but the flight is not over.
    EXPECT_LT(frames, 60);
    engine::Scene* levels = running();
    EXPECT_FALSE(levels->isTransition());
    session.step(60);
    EXPECT_EQ(running(), levels);
}

TEST_F(GameStartLayerTest, TappingTheMiddlePageClicksAndLeavesLikeTheStartButton) {
    show({.mode = 3, .progress = {5, 1, 12}});
    const int before = clicks();
    session.tap(carouselPoint());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(GameData::getMode(), 3);
    EXPECT_EQ(GameData::getLastLevel(), 12);
    EXPECT_GE(untilLevelSelection(), 0);
}

TEST_F(GameStartLayerTest, AShortWobbleStillCountsAsATapButALongerOneDoesNot) {
    GameStartLayer* layer = show({});
    drag(carouselPoint(), 16);
    session.step(40);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
    EXPECT_EQ(layer->getCarousel()->getNowPage(), 1);
    drag(carouselPoint(), 15);
    EXPECT_GE(untilLevelSelection(), 0);
}

TEST_F(GameStartLayerTest, AboutButtonOpensThePanelOverTheMenu) {
    GameStartLayer* layer = show({});
    session.tap(layer->getAboutButton());
    bool open = false;
    for (const auto& child : layer->getChildren())
        open |= dynamic_cast<GameAboutLayer*>(child.get()) != nullptr;
    EXPECT_TRUE(open);
}

struct HintCase {
    int progress[3];  // saved progress per mode
    bool seen;        // the hint was already done
    bool shown;       // the hint appears
};

class GameStartLayerHintDue : public GameStartLayerTest,
                              public ::testing::WithParamInterface<HintCase> {};

TEST_P(GameStartLayerHintDue, HintOnlyForPlayersPastLevel25WhoNeverTriedTheOtherModes) {
    const HintCase c = GetParam();
    Save save;
    for (int m = 0; m < 3; ++m) save.progress[m] = c.progress[m];
    save.modeHelpSeen = c.seen;
    GameStartLayer* layer = show(save, 2 + 60);
    EXPECT_EQ(layer->isHintShowing(), c.shown);
    EXPECT_EQ(layer->getHintHand() != nullptr, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, GameStartLayerHintDue,
    ::testing::Values(HintCase{{26, 1, 1}, false, true}, HintCase{{0, 1, 1}, false, false},
                      HintCase{{25, 1, 1}, false, false}, HintCase{{26, 2, 1}, false, false},
                      HintCase{{26, 1, 2}, false, false}, HintCase{{26, 1, 1}, true, false}));

TEST_F(GameStartLayerTest, HintBlocksLeavingUntilASwipeEndsItForGood) {
    GameStartLayer* layer = show({.progress = {30, 1, 1}}, 130);
    ASSERT_TRUE(layer->isHintShowing());
    // Neither the start button nor a tap on the middle page leads anywhere now.
    session.tap(layer->getStartButton());
    session.tap(carouselPoint());
    session.step(60);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
    // The arrows change the mode but leave the hint up.
    session.tap(layer->getRightArrow());
    EXPECT_TRUE(layer->isHintShowing());
    session.step(40);
    drag(carouselPoint(), -400);
    EXPECT_FALSE(layer->isHintShowing());
    EXPECT_TRUE(GameData::getHaveModeHelp());
    EXPECT_TRUE(GameData::getHaveModeHelpBox());
    EXPECT_EQ(layer->getHintHand(), nullptr);
    session.step(40);
    // Back on the menu later, the hint stays away; the start button works again.
    GameData::initData();
    layer = show({.progress = {30, 1, 1}, .modeHelpSeen = GameData::getHaveModeHelp()}, 130);
    EXPECT_FALSE(layer->isHintShowing());
    session.tap(layer->getStartButton());
    EXPECT_GE(untilLevelSelection(), 0);
}

// ---- the carousel itself -------------------------------------------------------------------

class MyPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        page = MyPage::create();
        page->createPage(1, centre, offset, 108, 15);
        // On stage, so that its settling animations run.
        engine::Director::getInstance().getRunningScene()->addChild(page);
    }
    BoardSession session{BoardSession::gameLevels()};
    std::shared_ptr<MyPage> page;
    const engine::Vec2 centre{540, 1075};
    const float offset = 300;
};

TEST_F(MyPageTest, StartingInModeThreeShowsModeOneBeside) {
    page = MyPage::create();
    page->createPage(3, centre, offset, 108, 15);
    EXPECT_EQ(page->getNowPage(), 3);
    EXPECT_EQ(page->getSecondMode(), 1);
    EXPECT_EQ(page->getSideSprite()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(page->getSideSprite()->getScale(), 0.5f);
}

TEST_F(MyPageTest, HalfwayASpriteIsThreeQuartersSizeAndHalfSeen) {
    page->beganAction({0, 0});
    page->moveAction(-offset / 2);
    EXPECT_FLOAT_EQ(page->getMiddleSprite()->getScale(), 0.75f);
    EXPECT_EQ(page->getMiddleSprite()->getOpacity(), 127);
    EXPECT_FLOAT_EQ(page->getSideSprite()->getScale(), 0.75f);
    EXPECT_EQ(page->getSideMode(), 2);
}

TEST_F(MyPageTest, TheMiddlePageStopsAtTheSideOffset) {
    page->beganAction({0, 0});
    page->moveAction(5000);
    EXPECT_FLOAT_EQ(page->getMiddleSprite()->getPositionX(), centre.x + offset);
    EXPECT_FLOAT_EQ(page->getSideSprite()->getPositionX(), centre.x);
    EXPECT_EQ(page->getSideMode(), 3);
}

TEST_F(MyPageTest, TapNeedsToBeginOnThePageAndMoveLittle) {
    struct Case {
        engine::Vec2 at;  // where the touch began
        float total;      // total finger motion
        bool tapped;      // counts as a tap
    };
    const float r = page->getR();
    for (const Case c :
         {Case{centre, 15, true}, Case{centre, -15, true}, Case{centre, 16, false},
          Case{{centre.x + r + 1, centre.y}, 0, false}, Case{{centre.x + r, centre.y}, 0, true}}) {
        page->beganAction(c.at);
        EXPECT_FALSE(page->endAction(c.total));
        EXPECT_EQ(page->isTapped(), c.tapped) << c.at.x << " " << c.total;
    }
}

TEST_F(MyPageTest, AnArrowDuringASettleSnapsAndAnimatesFromThere) {
    page->beganAction({0, 0});
    page->moveAction(-200);
    ASSERT_TRUE(page->endAction(-400));
    EXPECT_EQ(page->getNowPage(), 2);
    for (int i = 0; i < 10; ++i) session.step();
    page->scrollRight();
    EXPECT_EQ(page->getNowPage(), 3);
    EXPECT_FLOAT_EQ(page->getSideSprite()->getPositionX(), centre.x);
    EXPECT_EQ(page->getSideSprite()->getOpacity(), 255);
    for (int i = 0; i < 40; ++i) session.step();
    EXPECT_NEAR(page->getMiddleSprite()->getPositionX(), centre.x, 0.01f);
    EXPECT_EQ(page->getMiddleSprite()->getOpacity(), 255);
    EXPECT_NEAR(page->getSideSprite()->getPositionX(), centre.x - offset, 0.01f);
}

}  // namespace

// Every text the start scene shows is among those the launch rasterises ahead, whichever mode
// the carousel turns to, the swipe hint's included: none is rasterised in the scene's frames.
TEST_F(GameStartLayerTest, EveryTextShownWasKnownAhead) {
    const Save save{.mode = 2, .progress = {30, 1, 1}};
    GameData::setMode(save.mode);
    for (int m = 1; m <= 3; ++m) GameData::setProgress(m, save.progress[m - 1]);
    GameData::setHaveModeHelp(false);
    GameData::setHaveModeHelpBox(false);
    const std::vector<engine::TextLook> ahead = GameStartLayer::labelsAhead();
    GameStartLayer* layer = show(save, 130);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isHintShowing());
    auto checkShown = [&](const engine::Node& node, auto& self) -> int {
        int labels = 0;
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
            EXPECT_NE(std::find(ahead.begin(), ahead.end(), label->look()), ahead.end())
                << '"' << label->getString() << '"';
            ++labels;
        }
        for (const auto& child : node.getChildren()) labels += self(*child, self);
        return labels;
    };
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(checkShown(*running(), checkShown), 4);  // start, mode, progress, hint
        session.tap(layer->getRightArrow());
        session.step(40);
    }
}
