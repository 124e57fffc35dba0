// The HUD: layout and grids, the buttons of level 1, coins and the counting label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardSession.h"
#include "app/AssetCatalog.h"
#include "app/C.h"
#include "core/board/MyGame.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "ingame/LabelChange.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

// Opens boards on the driven clock and checks what the HUD shows against the card's size, the
// design size and the stored coins. The fixture gives each of its tests a session of its own, so
// coin totals and recorded sounds do not carry over from one test to the next. Positions that are
// reached by movement are read only after enough frames have been stepped, while coin totals are
// also checked with no frame in between, to prove that they change at once.
class HudTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can open a board without
    // asking again whether the services are ready.
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    int coinSounds() const {
        return static_cast<int>(std::count_if(
            session_sound().calls.begin(), session_sound().calls.end(), [](const auto& call) {
                return call.op == "play" && call.file == AssetCatalog::kSoundGetCoins;
            }));
    }
    // The session hands out its player only through a non-const method, and the const counter
    // above needs it, hence the cast.
    RecordingSoundPlayer& session_sound() const {
        return const_cast<BoardSession&>(session).sound();
    }

    BoardSession session;
};

TEST_F(HudTest, GridsAndBoxesFollowTheCard) {
    MyGame* game = session.open(1, 3, 3);
    GamingLayer* hud = game->getGamingLayer();
    const std::vector<engine::Sprite*> first = hud->getPointVector();
    ASSERT_EQ(first.size(), 25u);
    const float cw = hud->getGameBox()->getContentSize().width;
    EXPECT_FLOAT_EQ(first[0]->getPositionX(), 0.14f * cw);
    EXPECT_NEAR(first[1]->getPositionX() - first[0]->getPositionX(), 0.18f * cw, 1e-3);
    // Points run in rows of five from the top: index 1 is the right-hand neighbour of index 0, and
    // index 5 lies directly below it, at a smaller y.
    EXPECT_NEAR(first[0]->getPositionY() - first[5]->getPositionY(), 0.18f * cw, 1e-3);
    const std::vector<engine::Vec2> goal = hud->getGoalPointVector();
    EXPECT_FLOAT_EQ(goal[1].x - goal[0].x, 75.0f);
    EXPECT_FLOAT_EQ(goal[0].y - goal[5].y, 75.0f);
    // The other card's points are other sprites at the same places.
    hud->changeNumber();
    const std::vector<engine::Sprite*> second = hud->getPointVector();
    for (int i = 0; i < 25; ++i) {
        EXPECT_NE(first[i], second[i]);
        EXPECT_EQ(first[i]->getPosition(), second[i]->getPosition());
    }
    hud->changeNumber();
    session.step(200);
    const engine::Size size = C::getSize();
    EXPECT_EQ(hud->getGameBox()->getPosition(),
              (engine::Vec2{0.5f * size.width, 0.43f * size.height}));
    EXPECT_NEAR(hud->getBackButton()->getPositionY(), 0.08f * size.height, 1e-3);
}

TEST(HudLevelOneTest, ButtonsStayBelowTheScreenUntilTheBoardChange) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    MyGame* game = session.open(2, 1, 1);
    GamingLayer* hud = game->getGamingLayer();
    // Ten seconds pass with autoplay off, so the level stays unsolved and the buttons have no
    // board change to bring them in.
    session.step(600);
    const engine::Size size = C::getSize();
    for (MyButton* b : {hud->getBackButton(), hud->getRetryButton(), hud->getHintButton()}) {
        EXPECT_LT(b->getPositionY(), 0.0f);
    }
    session.autoplay = true;
    // The limit of 1800 frames, 30 seconds, ends the loop if the level is never solved; the
    // assertion after it tells the two outcomes apart.
    for (int i = 0; i < 1800 && game->getLevel() == 1; ++i) session.step();
    ASSERT_EQ(game->getLevel(), 2);
    session.step(180);
    for (MyButton* b : {hud->getBackButton(), hud->getRetryButton(), hud->getHintButton()}) {
        EXPECT_NEAR(b->getPositionY(), 0.08f * size.height, 1e-2);
    }
}

TEST_F(HudTest, CoinsCountUpAndSpendingShowsAtOnce) {
    MyGame* game = session.open(1, 3, 3);
    GamingLayer* hud = game->getGamingLayer();
    const int gold = GameData::getGold();
    hud->addCoin(0);
    EXPECT_EQ(coinSounds(), 0);
    hud->addCoin(50);
    // The count runs from the session's start, so exactly one also shows that adding zero stayed
    // silent.
    EXPECT_EQ(coinSounds(), 1);
    EXPECT_EQ(GameData::getGold(), gold + 50);
    // A quarter of a second lands inside the count: the label lies strictly between both totals
    // although the store already holds the full one.
    session.step(15);
    const int shown = std::stoi(hud->getCoinLabel()->getString());
    EXPECT_GT(shown, gold);
    EXPECT_LT(shown, gold + 50);
    // The stored total shows at once when the labels are refreshed mid-count.
    hud->updateInformation();
    EXPECT_EQ(hud->getCoinLabel()->getString(), std::to_string(gold + 50));
    hud->costCoin(C::kTipGold);
    EXPECT_EQ(GameData::getGold(), gold + 50 - C::kTipGold);
    EXPECT_EQ(hud->getCoinLabel()->getString(), std::to_string(gold + 50 - C::kTipGold));
}

TEST(LabelChangeTest, CountsByTruncationAndCannotBeCopied) {
    BoardSession session;
    ASSERT_TRUE(session.ok());
    auto label = engine::Label::createWithTTF(" ", AssetCatalog::kFont, 40);
    ASSERT_NE(label, nullptr);
    engine::Label* raw = session.game() ? nullptr : label.get();
    (void)raw;
    auto count = LabelChange::create(10, 20, 1.0f);
    EXPECT_EQ(count->clone(), nullptr);
    EXPECT_EQ(count->reverse(), nullptr);
    count->startWithTarget(label.get());
    EXPECT_EQ(label->getString(), "10");
    // 10 + 0.55 * 10 is 15.5, which shows as 15; rounding would show 16.
    count->update(0.55f);
    EXPECT_EQ(label->getString(), "15");
    count->update(1.0f);
    EXPECT_EQ(label->getString(), "20");
    // On a target that shows no text it does nothing.
    auto sprite = engine::Sprite::create();
    // Nothing is expected of the result: the test passes if starting and updating on a sprite
    // simply return.
    auto other = LabelChange::create(1, 2, 1.0f);
    other->startWithTarget(sprite.get());
    other->update(0.5f);
}

}  // namespace
