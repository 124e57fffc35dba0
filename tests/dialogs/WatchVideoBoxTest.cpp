// The video offer, reached the way a player reaches it: normal level 12 of the game's levels
// solved through the touch path after more than 359 s on it, so that the ad schedule decides on
// a video. The offer slides in from the right, asks with the text that fits a first clear or a
// replay, and whichever way it is answered slides out to the left and leaves the finish box
// 0.5 s later, with the video coins added only when the video was watched to the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kLevel = 12;

class WatchVideoBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (BoardSession::gameLevels().empty()) GTEST_SKIP() << "the asset tree has no levels";
        restart();
    }
    // A fresh save and level scene.
    void restart() {
        session.reset();
        session = std::make_unique<BoardSession>(BoardSession::gameLevels());
        ASSERT_TRUE(session->ok()) << session->error();
    }

    // Plays level 12 with the mode's progress at `progress`, six minutes of wall clock after
    // its set-up, and returns the offer the finish brings (the player stops there).
    WatchVideoBox* offerAfterSolving(int progress) {
        MyGame* game = session->open(1, kLevel, progress);
        if (!game || !session->settle()) return nullptr;
        // Six minutes pass on the wall clock: a stretch the frame loop does not see.
        engine::Clock& clock = engine::Director::getInstance().getClock();
        const engine::TimeOfDay now = clock.timeOfDay();
        clock.setDrivenEpoch(
            {now.seconds - static_cast<std::int64_t>(clock.now()) + 360, now.microseconds});
        session->autoplay = true;
        for (int i = 0; i < 6000 && !WatchVideoBox::sharedBox(); ++i) session->step();
        session->autoplay = false;
        return WatchVideoBox::sharedBox();
    }
    // A tap on `node`, without a frame after it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 at = testsupport::centreOf(node);
        session->down(at);
        session->up(at);
    }
    // The question on the box: its only label.
    static const engine::Label* question(const engine::Sprite* box) {
        for (const auto& child : box->getChildren())
            if (auto* label = dynamic_cast<const engine::Label*>(child.get())) return label;
        return nullptr;
    }

    std::unique_ptr<BoardSession> session;  // the level scene of the case
};

TEST_F(WatchVideoBoxTest, TheQuestionFollowsWhetherTheLevelWasClearedForTheFirstTime) {
    struct Case {
        int progress;     // the mode's progress when the level is played
        const char* key;  // the question asked
    };
    for (const Case& c : {Case{kLevel, "video_ready"}, Case{kLevel + 3, "video_ready_2"}}) {
        SCOPED_TRACE(c.key);
        restart();
        WatchVideoBox* offer = offerAfterSolving(c.progress);
        ASSERT_NE(offer, nullptr) << session->autoplayer().lastProblem();
        EXPECT_EQ(MyGame::sharedGame()->getIsFirstFinish(), c.progress == kLevel);
        const engine::Label* text = question(offer->getBox());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), C::getStringFromDictionary(c.key));
    }
}

TEST_F(WatchVideoBoxTest, SlidesInFromTheRightOverTheBoard) {
    WatchVideoBox* offer = offerAfterSolving(kLevel);
    ASSERT_NE(offer, nullptr) << session->autoplayer().lastProblem();
    EXPECT_TRUE(GameData::getIsVideo());
    EXPECT_EQ(offer->getParent(), MyGame::sharedGame());
    EXPECT_EQ(offer->getLocalZOrder(), 7);
    const engine::Size size = C::getSize();
    EXPECT_GT(offer->getBox()->getPositionX(), 0.6f * size.width);
    session->step(18);
    EXPECT_NEAR(offer->getBox()->getPositionX(), 0.5f * size.width, 0.5f);
    EXPECT_NEAR(offer->getBox()->getPositionY(), 0.5f * size.height, 0.5f);
}

TEST_F(WatchVideoBoxTest, AWatchedVideosCoinsAreStoredAtOnceAndCountUpWhenTheBoxCloses) {
    const int gold = GameData::getGold();
    WatchVideoBox* offer = offerAfterSolving(kLevel);  // a first clear
    ASSERT_NE(offer, nullptr) << session->autoplayer().lastProblem();
    session->step(30);
    tap(offer->getBox()->getChildByName("watch"));
    session->step(2);  // the stand-in host reports the video finished
    ASSERT_TRUE(MyGame::sharedGame()->getHaveVideoGold());
    const int award = C::kLevelGold + C::kVideoGold;
    EXPECT_EQ(engine::KeyValueStore(engine::KeyValueStore::defaultFile()).getInt("gold", -1),
              gold + award);

    GamingLayer* hud = GamingLayer::sharedLayer();
    for (int i = 0; i < 120 && !hud->getFinishBox(); ++i) session->step();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    EXPECT_EQ(hud->getFinishGold(), award);
    session->step(30);
    EXPECT_EQ(hud->getCoinLabel()->getString(), std::to_string(gold));
    session->press(hud->getContinueButton());
    session->step(90);
    EXPECT_EQ(GameData::getGold(), gold + award);
    EXPECT_EQ(hud->getCoinLabel()->getString(), std::to_string(gold + award));
}

TEST_F(WatchVideoBoxTest, EitherAnswerSlidesOutLeftAndLeavesTheFinishBoxHalfASecondLater) {
    struct Case {
        const char* button;  // the button pressed
        int waitFrames;      // frames from the tap until the box starts to leave
        int extraGold;       // the finish box's award beyond the level's own
    };
    const Case cases[] = {
        {"not_watch", 1, 0},
        // The stand-in host reports the video finished at the next frame; the offer waits
        // 0.3 s behind a shield.
        {"watch", 19, C::kVideoGold},
    };
    int ordinaryAward = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        restart();
        WatchVideoBox* offer = offerAfterSolving(kLevel);
        ASSERT_NE(offer, nullptr) << session->autoplayer().lastProblem();
        session->step(30);
        engine::Sprite* box = offer->getBox();
        const float restX = box->getPositionX();
        tap(box->getChildByName(c.button));

        int waited = 0;
        for (; waited < 60 && box->getPositionX() == restX; ++waited) session->step();
        EXPECT_NEAR(waited, c.waitFrames, 1);
        if (c.extraGold > 0) {
            bool shielded = false;
            for (const auto& child : offer->getChildren())
                shielded |= dynamic_cast<LayerShield*>(child.get()) && child->getLocalZOrder() == 2;
            EXPECT_TRUE(shielded);
            EXPECT_TRUE(MyGame::sharedGame()->getHaveVideoGold());
        }
        // Leaves to the left and is removed after 0.3 s.
        int leaving = 0;
        float lastX = box->getPositionX();
        for (; leaving < 60 && WatchVideoBox::sharedBox() == offer; ++leaving) {
            lastX = box->getPositionX();
            session->step();
        }
        EXPECT_NEAR(leaving, 18, 1);
        EXPECT_LT(lastX, 0.0f);
        // The finish box 0.5 s after the box began to leave.
        int frames = leaving;
        for (; frames < 90 && !GamingLayer::sharedLayer()->getFinishBox(); ++frames)
            session->step();
        EXPECT_NEAR(frames, 30, 1);
        ASSERT_NE(GamingLayer::sharedLayer()->getFinishBox(), nullptr);
        const int award = GamingLayer::sharedLayer()->getFinishGold();
        if (ordinaryAward < 0) ordinaryAward = award;
        EXPECT_EQ(award, ordinaryAward + c.extraGold);
    }
}

}  // namespace
