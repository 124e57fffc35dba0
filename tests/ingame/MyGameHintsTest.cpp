// Hints and tutorials through the touch path on the driven clock: the arrow follows the hint
// path, pauses off it and comes back with undo; the double-tap cue of double mode; the
// tutorials accept only their own move; the hint tutorial runs once and its hint is free.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/ClippingNode.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "ingame/GamingLayer.h"
#include "ingame/HintArrow.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

namespace {

constexpr int kFramesPerSecond = 60;

class HintSession {
public:
    explicit HintSession(const std::string& levels = BoardSession::fixtureLevels())
        : session(levels) {}

    // Opens the hint overlay with the HUD's button and takes the coin hint; waits until the
    // board has shown it.
    void buyHint() {
        session.press(GamingLayer::sharedLayer()->getHintButton());
        GameHintLayer* overlay = GameHintLayer::sharedLayer();
        ASSERT_NE(overlay, nullptr);
        session.step(30);
        session.press(overlay->getCoinButton());
        session.step(50);
    }

    // The arrow shown on the board box: its start and end, or nothing.
    std::optional<std::pair<engine::Vec2, engine::Vec2>> arrow() const {
        for (const auto& child : session.game()->getGameBox()->getChildren()) {
            auto* clip = dynamic_cast<engine::ClippingNode*>(child.get());
            if (!clip || clip->getLocalZOrder() != HintArrow::kZOrder) continue;
            const auto& parts = clip->getChildren();
            return std::pair{parts.at(0)->getPosition(), parts.at(1)->getPosition()};
        }
        return std::nullopt;
    }
    // The arrow a hint (a, b) to p would show.
    std::pair<engine::Vec2, engine::Vec2> arrowFor(int a, int b, int p) const {
        const auto& points = session.game()->getPointSprites();
        return {(points[a]->getPosition() + points[b]->getPosition()) * 0.5f,
                points[p]->getPosition()};
    }
    // The double-tap cue anywhere on the board layer (the board itself, the HUD, the cards),
    // if shown.
    engine::Label* cue() const { return findCue(*session.game()); }
    static engine::Label* findCue(const engine::Node& node) {
        for (const auto& child : node.getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            if (label && label->getString() == C::getStringFromDictionary("double_tap"))
                return label;
            if (engine::Label* inside = findCue(*child)) return inside;
        }
        return nullptr;
    }
    bool shielded() const {
        for (const auto& child : session.game()->getChildren())
            if (dynamic_cast<LayerShield*>(child.get())) return true;
        return false;
    }
    // Drags line a-b to point p.
    void pull(int a, int b, int p) {
        const int index = session.lineIndex(a, b);
        ASSERT_GE(index, 0) << a << "-" << b;
        session.drag(index, p);
    }

    BoardSession session;
};

TEST(MyGameHintsTest, FollowingTheArrowAdvancesItAndAMoveOffThePathHidesItUntilUndone) {
    HintSession s;
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    MyGame* game = s.session.open(1, 8, 8);  // hints (0, 2) to 12, then (2, 12) to 24
    ASSERT_TRUE(s.session.settle());
    s.buyHint();
    EXPECT_EQ(s.arrow(), s.arrowFor(0, 2, 12));

    s.pull(0, 2, 12);
    EXPECT_EQ(game->getTipIndex(1), 1);
    EXPECT_EQ(s.arrow(), s.arrowFor(2, 12, 24));
    ASSERT_TRUE(s.session.settle());

    s.pull(0, 12, 10);  // off the path
    EXPECT_EQ(game->getStepCount(), 2);
    EXPECT_FALSE(s.arrow());
    ASSERT_TRUE(s.session.settle());

    s.session.press(GamingLayer::sharedLayer()->getBackButton());
    EXPECT_FALSE(s.arrow());  // back 0.3 s after the undo
    s.session.step(18);
    EXPECT_EQ(s.arrow(), s.arrowFor(2, 12, 24));
    ASSERT_TRUE(s.session.settle());

    // Undoing a move on the path shows the hint before it again.
    s.session.press(GamingLayer::sharedLayer()->getBackButton());
    s.session.step(18);
    EXPECT_EQ(game->getTipIndex(1), 0);
    EXPECT_EQ(s.arrow(), s.arrowFor(0, 2, 12));
}

TEST(MyGameHintsTest, NoArrowIsLeftOnceTheLastHintWasFollowed) {
    HintSession s;
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    MyGame* game = s.session.open(1, 3, 3);  // one hint: (0, 2) to 12
    ASSERT_TRUE(s.session.settle());
    s.buyHint();
    ASSERT_TRUE(s.arrow());
    s.pull(0, 2, 12);
    EXPECT_TRUE(game->getIsLocked());
    EXPECT_FALSE(s.arrow());
    s.session.step(30);
    EXPECT_FALSE(s.arrow());
}

TEST(MyGameHintsTest, AHintTakenAfterMovesRestartsTheLevelAndShowsTheFirstArrowLater) {
    HintSession s;
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    MyGame* game = s.session.open(1, 8, 8);
    ASSERT_TRUE(s.session.settle());
    s.pull(0, 2, 7);
    ASSERT_EQ(game->getStepCount(), 1);
    ASSERT_TRUE(s.session.settle());
    s.buyHint();         // about 0.85 s after the tap
    s.session.step(25);  // the restart 0.75 s after the tap rebuilt the level 0.4 s later
    EXPECT_EQ(game->getStepCount(), 0);
    EXPECT_FALSE(s.arrow());
    s.session.step(50);  // 1.35 s after the restart began
    EXPECT_EQ(s.arrow(), s.arrowFor(0, 2, 12));
}

TEST(MyGameHintsTest, DoubleModeAsksForADoubleTapOnceTheActiveSetsHintsAreUsedUp) {
    HintSession s;
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    MyGame* game = s.session.open(3, 2, 2);  // set 1: (0, 2) to 12; set 2: (20, 22) to 12
    ASSERT_TRUE(s.session.settle());
    s.buyHint();
    EXPECT_EQ(s.arrow(), s.arrowFor(0, 2, 12));
    EXPECT_EQ(s.cue(), nullptr);
    s.pull(0, 2, 12);
    EXPECT_FALSE(s.arrow());
    engine::Label* cue = s.cue();
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
    ASSERT_TRUE(s.session.settle());

    s.session.doubleTap(s.session.screenOfPoint(18));
    EXPECT_EQ(game->getActiveSet(), 2);
    EXPECT_EQ(s.cue(), nullptr);
    s.session.step(18);
    EXPECT_EQ(s.arrow(), s.arrowFor(20, 22, 12));
}

// The nodes under `node` in the order they are drawn: children below 0 first, then the node,
// then the others, each group by z-order and then by arrival.
void paintOrder(engine::Node& node, std::vector<const engine::Node*>& out) {
    node.sortAllChildren();
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        paintOrder(*children[i], out);
    out.push_back(&node);
    for (; i < children.size(); ++i) paintOrder(*children[i], out);
}

// Double level 2 with the second set's hint sent to point 24: pulling that set to 12, as the
// goal needs, takes it off its hint path.
std::string levelsWithASecondSetOffItsPath() {
    return BoardSession::editedFixtureLevels(
        "cue_levels.plist",
        "<integer>22</integer><integer>12</integer></array></array></dict>\n<key>level_03</key>",
        "<integer>22</integer><integer>24</integer></array></array></dict>\n<key>level_03</key>");
}

// Solves double level 2 with a move on the first set's last hint while the second set is off
// its path: the move that shows the cue is the one that solves the level.
void solveWithTheOtherSetOffItsPath(HintSession& s) {
    ASSERT_TRUE(s.session.settle());
    s.buyHint();
    s.session.doubleTap(s.session.screenOfPoint(18));
    ASSERT_EQ(s.session.game()->getActiveSet(), 2);
    ASSERT_TRUE(s.session.settle());
    s.pull(20, 22, 12);
    ASSERT_TRUE(s.session.settle());
    s.session.doubleTap(s.session.screenOfPoint(18));
    ASSERT_EQ(s.session.game()->getActiveSet(), 1);
    ASSERT_TRUE(s.session.settle());
    s.pull(0, 2, 12);
}

TEST(MyGameHintsTest, TheDoubleTapCueEndsWithItsLevel) {
    const std::string levels = levelsWithASecondSetOffItsPath();
    ASSERT_FALSE(levels.empty());
    HintSession s(levels);
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    s.session.videoFinishes = false;
    MyGame* game = s.session.open(3, 2, 2);
    ASSERT_NE(game, nullptr);
    solveWithTheOtherSetOffItsPath(s);
    ASSERT_EQ(game->getTouchStats().finishes, 1);
    EXPECT_EQ(s.cue(), nullptr);
    EXPECT_EQ(game->getTipHand(), nullptr);

    // Through the finish box and on to the next level no cue comes back.
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 600 && game->getLevel() == 2; ++i) {
        if (hud->getFinishBox() && hud->getFinishBox()->getNumberOfRunningActions() == 0)
            s.session.press(hud->getContinueButton());
        if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) {
            s.session.step(30);
            offer->onNotWatchTouch();
        }
        s.session.step();
    }
    ASSERT_EQ(game->getLevel(), 3);
    s.session.step(120);
    EXPECT_EQ(s.cue(), nullptr);
}

TEST(MyGameHintsTest, TheSettingsOverlayDrawsOverTheDoubleTapCue) {
    HintSession s;
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    s.session.open(3, 2, 2);
    ASSERT_TRUE(s.session.settle());
    s.buyHint();
    s.pull(0, 2, 12);
    ASSERT_NE(s.cue(), nullptr);
    ASSERT_TRUE(s.session.settle());
    s.session.press(GamingLayer::sharedLayer()->getSetButton());
    s.session.step(30);
    ASSERT_NE(GameSetLayer::sharedLayer(), nullptr);
    std::vector<const engine::Node*> order;
    paintOrder(*s.session.game()->getParent(), order);
    const auto at = [&order](const engine::Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(at(s.cue()), at(GameSetLayer::sharedLayer()));
}

// ---- tutorials: the game's own first levels -------------------------------------------------

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (BoardSession::gameLevels().empty()) GTEST_SKIP() << "no level file in the asset tree";
        ASSERT_TRUE(s.session.ok()) << s.session.error();
    }
    HintSession s{BoardSession::gameLevels().empty() ? BoardSession::fixtureLevels()
                                                     : BoardSession::gameLevels()};
};

TEST_F(TutorialTest, NormalLevelOneBlocksTouchesForItsFirstStepThenAcceptsOnlyItsMove) {
    MyGame* game = s.session.open(1, 1, 1);
    ASSERT_NE(game, nullptr);
    s.session.step(kFramesPerSecond * 2 + 1);
    EXPECT_EQ(game->getHelpStep(), 1);
    ASSERT_NE(game->getBlackBox(), nullptr);
    // Through the whole of the first step no touch reaches the board.
    for (int t = 0; t < 5; ++t) {
        s.pull(6, 8, 2);
        EXPECT_EQ(game->getTouchStats().grabs, 0) << t;
        s.session.step(kFramesPerSecond - 8);
    }
    s.session.step(kFramesPerSecond * 3 / 10 + 2);
    EXPECT_EQ(game->getHelpStep(), 2);
    s.session.step(kFramesPerSecond);  // the step's own shield of 1 s

    // Another line does not start a drag.
    const int refused = game->getTouchStats().refusedGrabs;
    s.pull(8, 18, 14);
    EXPECT_EQ(game->getTouchStats().refusedGrabs, refused + 1);
    EXPECT_EQ(game->getStepCount(), 0);
    // The accepted line snaps to no other point than the target.
    const int line = s.session.lineIndex(6, 8);
    s.session.down(s.session.screenOfLineMiddle(line));
    s.session.step();
    s.session.move(s.session.screenOfPoint(7));
    s.session.step(30);
    EXPECT_EQ(game->getTouchPointIndex(), -1);
    s.session.up(s.session.screenOfPoint(7));
    s.session.step(60);
    EXPECT_EQ(game->getStepCount(), 0);
    s.pull(6, 8, 2);
    EXPECT_EQ(game->getStepCount(), 1);
    EXPECT_EQ(game->getHelpStep(), 3);
}

TEST_F(TutorialTest, DoubleLevelOneMovesNothingAtItsDoubleTapStepAndSwitchesByItself) {
    MyGame* game = s.session.open(3, 1, 1);
    ASSERT_NE(game, nullptr);
    s.session.step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    // A double tap at step 1 neither switches nor advances.
    s.session.doubleTap(s.session.screenOfPoint(18));
    EXPECT_EQ(game->getActiveSet(), 1);
    EXPECT_EQ(game->getHelpStep(), 1);
    s.session.step(20);
    s.pull(6, 8, 12);
    ASSERT_EQ(game->getHelpStep(), 2);
    s.session.step(kFramesPerSecond * 2);
    ASSERT_NE(s.cue(), nullptr);
    EXPECT_EQ(s.cue()->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    s.pull(6, 12, 2);  // no line moves now
    EXPECT_EQ(game->getStepCount(), 1);
    s.session.doubleTap(s.session.screenOfPoint(18));
    EXPECT_EQ(game->getHelpStep(), 3);
    EXPECT_EQ(s.cue(), nullptr);
    EXPECT_EQ(game->getActiveSet(), 1);
    s.session.step(kFramesPerSecond * 12 / 10 + 1);
    EXPECT_EQ(game->getActiveSet(), 2);
    s.session.step(kFramesPerSecond * 8 / 10 + 1);
    EXPECT_EQ(game->getHelpStep(), 4);
    s.session.step(kFramesPerSecond);
    s.pull(16, 18, 12);
    s.session.step(kFramesPerSecond);
    EXPECT_EQ(game->getTouchStats().finishes, 1);
}

TEST_F(TutorialTest, HintTutorialRunsOnceAndItsHintIsFree) {
    GameData::setGold(100);
    MyGame* game = s.session.open(1, 2, 2);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(GameData::getHaveTipsHelp());  // stored at once
    s.session.step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    GamingLayer* hud = GamingLayer::sharedLayer();
    EXPECT_FALSE(hud->getHintButton()->isTouchEnabled());
    EXPECT_FALSE(hud->getBackButton()->isTouchEnabled());
    engine::Node* box = game->getBlackBox();
    ASSERT_NE(box, nullptr);
    HudButton* copy = nullptr;
    for (const auto& child : box->getChildren())
        if (auto* b = dynamic_cast<HudButton*>(child.get())) copy = b;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), hud->getHintButtonPosition());

    s.session.press(copy);
    EXPECT_EQ(game->getBlackBox(), nullptr);  // gone at once
    EXPECT_EQ(game->getHelpStep(), 2);
    GameHintLayer* overlay = GameHintLayer::sharedLayer();
    ASSERT_NE(overlay, nullptr);
    s.session.step(30);
    // Taps beside the buttons and on the dimmed close button do nothing.
    s.session.press(overlay->getCloseButton());
    s.session.down({100, 1500});
    s.session.up({100, 1500});
    s.session.step(60);
    EXPECT_FALSE(overlay->isClosing());
    s.session.press(overlay->getCoinButton());
    s.session.step(50);
    EXPECT_EQ(game->getHelpStep(), 0);
    EXPECT_TRUE(hud->getBackButton()->isTouchEnabled());
    EXPECT_EQ(GameData::getGold(), 100);
    EXPECT_TRUE(s.arrow());

    // The next visit of the level, with the same save, has no tutorial.
    EXPECT_TRUE(GameData::store().getBool("have_tips_help", false));
    game->removeFromParent();
    MyGame* second = s.session.open(1, 2, 2);
    ASSERT_NE(second, nullptr);
    s.session.step(kFramesPerSecond * 3);
    EXPECT_EQ(second->getHelpStep(), 0);
    EXPECT_EQ(second->getBlackBox(), nullptr);
}

// Normal level 2 with a second line (6, 8), the line normal level 1's tutorial asks for at its
// second step.
TEST(HintTutorialTest, TheFirstLevelsTutorialMovesDoNotApplyOnTheHintTutorialsLevel) {
    const std::string levels = BoardSession::editedFixtureLevels(
        "hint_tutorial_levels.plist",
        "<key>level_02</key><dict><key>init_line</key><array><array><integer>0</integer>"
        "<integer>2</integer></array>",
        "<key>level_02</key><dict><key>init_line</key><array><array><integer>0</integer>"
        "<integer>2</integer></array><array><integer>6</integer><integer>8</integer></array>");
    ASSERT_FALSE(levels.empty());
    HintSession s(levels);
    ASSERT_TRUE(s.session.ok()) << s.session.error();
    MyGame* game = s.session.open(1, 2, 2);
    ASSERT_NE(game, nullptr);
    s.session.step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    for (const auto& child : game->getBlackBox()->getChildren()) {
        if (auto* copy = dynamic_cast<HudButton*>(child.get())) {
            s.session.press(copy);
            break;
        }
    }
    ASSERT_EQ(game->getHelpStep(), 2);
    ASSERT_NE(GameHintLayer::sharedLayer(), nullptr);
    s.session.step(30);

    s.pull(6, 8, 2);
    s.session.step(30);
    EXPECT_EQ(game->getTouchStats().grabs, 0);
    EXPECT_EQ(game->getStepCount(), 0);
    EXPECT_EQ(game->getHelpStep(), 2);
}

}  // namespace
