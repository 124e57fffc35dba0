// The hint overlay through the touch path on a level scene: buying a hint, the inert coin
// button of a short purse, the video hint, closing without a hint, and the close icon.
#include <gtest/gtest.h>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/GameHintLayer.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "host/VideoAds.h"
#include "ingame/GamingLayer.h"
#include "ingame/HintArrow.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"

namespace {

// Each test has its own session on the test levels. The usual order is openWithCoins, then
// openOverlay, then touches and frames through the same session; arrow tells whether a hint has
// reached the board.
class GameHintLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    // Normal level 8 of the test levels: two hints, (0, 2) to 12, then (2, 12) to 24.
    MyGame* openWithCoins(int gold) {
        // The purse is filled before the overlay exists because the overlay's coin button depends
        // on it: with 99 coins it is not even a MyButton.
        GameData::setGold(gold);
        MyGame* game = session.open(1, 8, 8);
        // An ASSERT returns without a value, so it cannot be used in a helper that returns a
        // pointer. The helper only records the failure.
        EXPECT_NE(game, nullptr);
        EXPECT_TRUE(session.settle());
        return game;
    }

    // Presses the HUD's hint button and waits for the overlay to come to rest.
    GameHintLayer* openOverlay() {
        session.press(GamingLayer::sharedLayer()->getHintButton());
        GameHintLayer* overlay = GameHintLayer::sharedLayer();
        // Also only recorded, so callers assert the returned pointer again before using it.
        EXPECT_NE(overlay, nullptr);
        session.step(30);
        return overlay;
    }

    // The arrow on the board box, if one is shown.
    engine::ClippingNode* arrow(MyGame* game) const {
        for (const auto& child : game->getGameBox()->getChildren()) {
            // Both conditions count: a clipping node at another z-order is not taken for the
            // arrow.
            auto* clip = dynamic_cast<engine::ClippingNode*>(child.get());
            if (clip && clip->getLocalZOrder() == HintArrow::kZOrder) return clip;
        }
        return nullptr;
    }

    BoardSession session;
};

// The purse holds exactly the price, so a balance of 0 at the end proves both that an equal amount
// is enough and that neither more nor less was taken.
TEST_F(GameHintLayerTest, BoughtHintCostsExactly100AndPointsFromTheLinesMiddleToItsPoint) {
    MyGame* game = openWithCoins(C::kTipGold);
    GameHintLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    session.press(overlay->getCoinButton());
    EXPECT_TRUE(overlay->isClosing());
    // The button is locked from the tap on, while the coins are still in the purse and no arrow is
    // shown. These checks pin that order: closing and locking first, charge and arrow later.
    EXPECT_FALSE(GamingLayer::sharedLayer()->getHintButton()->isEnabled());
    EXPECT_EQ(GameData::getGold(), C::kTipGold);  // charged only 0.75 s after the tap
    EXPECT_EQ(arrow(game), nullptr);
    // 45 frames at 60 per second are the 0.75 s. The overlay is gone afterwards, so its pointer is
    // not used below.
    session.step(45);
    EXPECT_EQ(GameHintLayer::sharedLayer(), nullptr);  // closed after 0.75 s
    EXPECT_EQ(GameData::getGold(), 0);
    EXPECT_TRUE(game->getIsShowTips());
    EXPECT_TRUE(game->getHaveWatchTips());
    engine::ClippingNode* shown = arrow(game);
    ASSERT_NE(shown, nullptr);
    const auto& points = game->getPointSprites();
    // The first hint is the line from point 0 to point 2, pulled to point 12. The first part of
    // the arrow therefore sits at the average of the two end points and the second on point 12
    // itself.
    const engine::Vec2 middle = (points[0]->getPosition() + points[2]->getPosition()) * 0.5f;
    const auto& parts = shown->getChildren();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->getPosition(), middle);
    EXPECT_EQ(parts[1]->getPosition(), points[12]->getPosition());
}

// 99 is one coin short of the price, the largest purse that cannot buy a hint.
TEST_F(GameHintLayerTest, With99CoinsTheCoinHintIsInertAndTheVideoHintStillWorks) {
    MyGame* game = openWithCoins(99);
    GameHintLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(dynamic_cast<MyButton*>(overlay->getCoinButton()), nullptr);
    // Counted before the press, so that an equal count afterwards proves silence whatever was
    // played earlier in the level.
    const std::size_t soundsBefore = session.sound().only("play").size();
    session.press(overlay->getCoinButton());
    // Longer than the 45 frames a purchase takes, so a delayed closing or charge would have shown
    // by now.
    session.step(60);
    EXPECT_EQ(GameHintLayer::sharedLayer(), overlay);
    EXPECT_FALSE(overlay->isClosing());
    EXPECT_EQ(session.sound().only("play").size(), soundsBefore);  // not even a click

    session.press(overlay->getVideoButton());  // the stand-in finishes the video at once
    EXPECT_FALSE(VideoAds::isAwaitingAnswer());
    session.step(18);
    EXPECT_TRUE(overlay->isClosing());
    // Covers the 0.75 s of closing with a few frames to spare. The balance is still 99 afterwards,
    // as the video hint costs nothing.
    session.step(50);
    EXPECT_EQ(GameHintLayer::sharedLayer(), nullptr);
    EXPECT_EQ(GameData::getGold(), 99);
    EXPECT_TRUE(game->getIsShowTips());
    EXPECT_NE(arrow(game), nullptr);
}

TEST_F(GameHintLayerTest, TapOutsideOrTheCrossClosesWithoutAHint) {
    struct Case {
        const char* what;
        bool onCross;
    };
    for (const Case& c : {Case{"tap on the dimming", false}, Case{"the cross", true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new level. The fixture's helpers drive its own session, so
        // opening and tapping are written out here on this one.
        BoardSession fresh;
        GameData::setGold(500);
        MyGame* game = fresh.open(1, 8, 8);
        ASSERT_TRUE(fresh.settle());
        GamingLayer* hud = GamingLayer::sharedLayer();
        const engine::Vec2 at = testsupport::centreOf(hud->getHintButton());
        fresh.down(at);
        fresh.up(at);
        fresh.step(31);
        GameHintLayer* overlay = GameHintLayer::sharedLayer();
        ASSERT_NE(overlay, nullptr);
        // The settings button is hidden while the overlay is open and must be fully opaque again
        // after closing.
        EXPECT_EQ(hud->getSetButton()->getOpacity(), 0);
        // The cross is hit at its centre, turned from its own coordinates into world coordinates.
        // The other tap, at 0.9 of the height, lies well above the title at 0.67 and the buttons
        // at 0.5, so it meets only the dimming.
        const engine::Vec2 tap =
            c.onCross ? overlay->getCloseButton()->convertToWorldSpace(
                            {overlay->getCloseButton()->getContentSize().width / 2,
                             overlay->getCloseButton()->getContentSize().height / 2})
                      : engine::Vec2{0.5f * C::getSize().width, 0.9f * C::getSize().height};
        fresh.down(tap);
        fresh.up(tap);
        fresh.step(46);
        EXPECT_EQ(GameHintLayer::sharedLayer(), nullptr);
        EXPECT_EQ(hud->getSetButton()->getOpacity(), 255);
        EXPECT_EQ(GameData::getGold(), 500);
        EXPECT_FALSE(game->getIsShowTips());
        // Unlike after a purchase, the hint button stays usable, because no hint was given.
        EXPECT_TRUE(hud->getHintButton()->isEnabled());
    }
}

TEST_F(GameHintLayerTest, OpeningTheOverlayEndsTheRemindersOfTheLevel) {
    openWithCoins(0);
    GameHintLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    session.press(overlay->getCloseButton());
    // 60 * 122 is 7320 frames, or 122 s on top of the play before it, which is past the 121 s
    // mark. No running action on the button means no wiggle.
    session.step(60 * 122);  // a reminder would be wiggling from 121 s of play on
    EXPECT_EQ(GamingLayer::sharedLayer()->getHintButton()->getNumberOfRunningActions(), 0u);
}

// What the overlay shows, outside and inside the hint tutorial (normal level 2 on a new save,
// reached through the tutorial's copy of the hint button).
TEST(GameHintLayerContents, TitleButtonsAndBalanceInAndOutOfTheHintTutorial) {
    struct Case {
        const char* what;      // the situation
        bool tutorial;         // opened from the hint tutorial
        const char* titleKey;  // the title's text
        float titleSize;       // and its size
    };
    const Case cases[] = {
        {"a level", false, "hint_label", 85.0f},
        {"the hint tutorial", true, "help_hint_label", 75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        GameData::setGold(300);
        MyGame* game = c.tutorial ? session.open(1, 2, 2) : session.open(1, 8, 8);
        ASSERT_NE(game, nullptr);
        GamingLayer* hud = GamingLayer::sharedLayer();
        engine::Node* opener = hud->getHintButton();
        if (c.tutorial) {
            // The tutorial gets a fixed 3 s instead of settle(). Help step 1 has to be reached
            // before the copy of the hint button is looked for.
            session.step(180);
            ASSERT_EQ(game->getHelpStep(), 1);
            // Cleared first, so that a missing copy fails the null check below instead of the
            // HUD's own button being pressed unnoticed.
            opener = nullptr;
            for (const auto& child : game->getBlackBox()->getChildren())
                if (auto* copy = dynamic_cast<HudButton*>(child.get())) opener = copy;
        } else {
            ASSERT_TRUE(session.settle());
        }
        ASSERT_NE(opener, nullptr);
        const engine::Size os = opener->getContentSize();
        const engine::Vec2 at = opener->convertToWorldSpace({os.width / 2, os.height / 2});
        session.down(at);
        session.up(at);
        session.step();
        GameHintLayer* overlay = GameHintLayer::sharedLayer();
        ASSERT_NE(overlay, nullptr);
        EXPECT_LT(overlay->getPanel()->getPositionX(), -1.0f);  // sliding in from the left
        // 18 frames are 0.3 s, by which time the slide has to be over and the panel at its origin.
        session.step(18);
        EXPECT_EQ(overlay->getPanel()->getPosition(), engine::Vec2(0.0f, 0.0f));

        const engine::Size size = C::getSize();
        const engine::Label* title = nullptr;
        for (const auto& child : overlay->getPanel()->getChildren())
            if (auto* label = dynamic_cast<const engine::Label*>(child.get())) title = label;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), C::getStringFromDictionary(c.titleKey));
        EXPECT_EQ(title->getFontSize(), c.titleSize);
        EXPECT_EQ(title->getPosition(), engine::Vec2(0.5f * size.width, 0.67f * size.height));
        EXPECT_EQ(overlay->getCoinButton()->getPosition(),
                  engine::Vec2(0.28f * size.width, 0.5f * size.height));
        EXPECT_EQ(overlay->getVideoButton()->getPosition(),
                  engine::Vec2(0.72f * size.width, 0.5f * size.height));

        // The balance where the HUD shows its own, in the coins' gold.
        const engine::Label* balance = nullptr;
        const engine::Sprite* coin = nullptr;
        // Balance and coin are searched among the overlay's own children, not the panel's, so they
        // do not take part in the panel's slide.
        for (const auto& child : overlay->getChildren()) {
            if (auto* label = dynamic_cast<const engine::Label*>(child.get())) balance = label;
            if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get())) coin = sprite;
        }
        ASSERT_NE(balance, nullptr);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(balance->getString(), "300");
        EXPECT_EQ(balance->getPosition(), hud->getCoinLabelPos());
        EXPECT_EQ(coin->getPosition(), hud->getCoinPos());
        const engine::Color4B gold{230, 182, 76, 255};
        EXPECT_EQ(balance->getTextColor(), gold);
        EXPECT_EQ(balance->getOutlineColor(), gold);
        EXPECT_EQ(balance->getOutlineSize(), 2);

        // The close button over the settings button; dimmed and inert in the tutorial.
        MyButton* close = overlay->getCloseButton();
        // The same local point, half the settings button's size, is converted through both nodes.
        // Equal world points mean that the close button lies over the settings button, whatever
        // their parents are.
        const engine::Size ss = hud->getSetButton()->getContentSize();
        EXPECT_EQ(close->convertToWorldSpace({ss.width / 2, ss.height / 2}),
                  hud->getSetButton()->convertToWorldSpace({ss.width / 2, ss.height / 2}));
        // In the tutorial the order -2 puts the button below siblings of a higher order, and touch
        // is switched off as well.
        EXPECT_EQ(close->getLocalZOrder(), c.tutorial ? -2 : 0);
        EXPECT_EQ(close->isTouchEnabled(), !c.tutorial);
    }
}

TEST_F(GameHintLayerTest, BarsTurnIntoACrossAndBack) {
    openWithCoins(0);
    GameHintLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    const auto& bars = overlay->getBars();
    ASSERT_TRUE(bars[0] && bars[1] && bars[2]);
    // The middle bar's height is the reference for both states: the outer bars meet there to form
    // the cross and part from it again afterwards.
    const float middleY = bars[1]->getPositionY();
    session.step(1);  // 0.5 s since opening
    EXPECT_NEAR(bars[0]->getRotation(), 48.0f, 0.01f);
    EXPECT_NEAR(bars[2]->getRotation(), -48.0f, 0.01f);
    EXPECT_NEAR(bars[0]->getPositionY(), middleY, 0.01f);
    EXPECT_NEAR(bars[2]->getPositionY(), middleY, 0.01f);
    // Only the two outer bars, turned by equal and opposite angles, make up the cross; the middle
    // one has faded out.
    EXPECT_EQ(bars[1]->getOpacity(), 0);
    overlay->layerOverAction();
    // 30 frames are 0.5 s, enough for the bars to turn back but short of the 0.75 s after which
    // the overlay is removed, so the bars can still be read.
    session.step(30);
    EXPECT_NEAR(bars[0]->getRotation(), 0.0f, 0.01f);
    EXPECT_NEAR(bars[2]->getRotation(), 0.0f, 0.01f);
    EXPECT_GT(bars[0]->getPositionY(), middleY + 1.0f);
    EXPECT_EQ(bars[1]->getOpacity(), 255);
}

}  // namespace
