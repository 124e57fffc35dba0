// The screens between two levels through the touch path on the driven clock: the finish box and
// its award, the coin flight, the board change that cleans the used card once it is off screen,
// and the one-time mode help box that swallows every touch but its two buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/LayerShield.h"

namespace {

// Waits are given in frames with the multiplication first, because the arithmetic is in integers:
// 60 * 7 / 10 gives 42 frames for 0.7 s, while 7 / 10 on its own would be 0.
constexpr int kFramesPerSecond = 60;

// Holds one BoardSession per test, so a test starts with its own sound and event records. The
// helpers look only at direct children of the game layer and need a level to be open, since they
// go through session.game().
class LevelScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a session that did not load.
        ASSERT_TRUE(session.ok()) << session.error();
        session.videoFinishes = false;
    }

    int shields() const {
        const auto& children = session.game()->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [](const auto& c) {
            return dynamic_cast<LayerShield*>(c.get()) != nullptr;
        }));
    }
    // Counts over the whole record and never resets. A test that may have heard the sound before
    // takes a count first and compares against it.
    int plays(std::string_view file) {
        const auto& calls = session.sound().calls;
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.op == "play" && call.file == file;
        }));
    }
    // Sprites and labels the board layer shows at `z`.
    std::vector<engine::Node*> onBoardAt(int z) const {
        // Borrowed pointers in child order, valid only while the nodes live. Nothing is filtered
        // by type, so callers pick out the labels or drop the box themselves.
        std::vector<engine::Node*> found;
        for (const auto& child : session.game()->getChildren())
            if (child->getLocalZOrder() == z) found.push_back(child.get());
        return found;
    }

    BoardSession session;
};

// Runs the same script for a paying and a non-paying finish. Both build the same nodes and fly
// them for the same time; only opacity, sound, title height and the extra text differ.
TEST_F(LevelScreensTest, AFinishThatPaysNothingHidesItsAmountAndFliesUnseen) {
    struct Case {
        const char* what;
        int progress;  // 3: the first solve of level 3, 6: a replay
        int paid;
        float titleY;  // of the box's height
    };
    for (const Case& c :
         {Case{"first solve", 3, C::kLevelGold, 0.47f}, Case{"replay", 6, 0, 0.41f}}) {
        SCOPED_TRACE(c.what);
        MyGame* game = session.solveFixtureLevelThree(c.progress);
        ASSERT_NE(game, nullptr);
        GamingLayer* hud = game->getGamingLayer();
        engine::Sprite* box = hud->getFinishBox();
        ASSERT_NE(box, nullptr);
        const engine::Size b = box->getContentSize();
        // The award is stored as the level is solved; the title bar shows it once it has flown.
        const int gold = GameData::getGold();
        // Reads the label afresh on each call, through a HUD pointer that is valid only until the
        // game is removed at the end of the pass.
        const auto shown = [hud] { return std::stoi(hud->getCoinLabel()->getString()); };
        // On the first solve the label lags the stored gold by kLevelGold; on the replay paid is
        // 0, so the two already agree.
        EXPECT_EQ(shown(), gold - c.paid);
        // Taken in each pass, because the first pass leaves its own coin sound in the record.
        const int coinSounds = plays(AssetCatalog::kSoundGetCoins);
        const auto* icon = box->getChildByTag(15);
        const auto* amount = dynamic_cast<engine::Label*>(box->getChildByTag(16));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), std::to_string(c.paid));
        // A replay still has an icon and an amount reading "0", but fully transparent, so both
        // must exist in either case.
        const uint8_t seen = c.paid == 0 ? 0 : 255;
        EXPECT_EQ(icon->getOpacity(), seen);
        EXPECT_EQ(amount->getOpacity(), seen);
        engine::Label* title = nullptr;
        engine::Label* earn = nullptr;
        for (const auto& child : box->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            if (!label) continue;
            // The texts are told apart by their dictionary strings. With nothing paid there must
            // be no "earn_money" label at all, so a null earn is the expected result there, while
            // a null title is a failure.
            if (label->getString() == C::getStringFromDictionary("succeed")) title = label;
            if (label->getString() == C::getStringFromDictionary("earn_money")) earn = label;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->getPositionY(), c.titleY * b.height, 1e-3);
        EXPECT_EQ(earn != nullptr, c.paid > 0);

        session.press(hud->getContinueButton());
        // The flight: a coin and an amount on the board layer above the box.
        std::vector<engine::Node*> flying = onBoardAt(7);
        // The finish box may sit at the same z-order, so it is dropped before counting; what is
        // left must be just the coin and its amount.
        std::erase_if(flying, [&](engine::Node* n) { return n == box; });
        ASSERT_EQ(flying.size(), 2u);
        for (engine::Node* n : flying) EXPECT_EQ(n->getOpacity(), seen);
        // 42 - 2 = 40 frames, just short of the 0.7 s mark: no sound yet and the old total. The 3
        // frames stepped next cross it, and then a paid finish plays the sound once and a replay
        // stays silent.
        session.step(kFramesPerSecond * 7 / 10 - 2);
        EXPECT_EQ(plays(AssetCatalog::kSoundGetCoins), coinSounds);
        EXPECT_EQ(shown(), gold - c.paid);
        session.step(3);
        EXPECT_EQ(plays(AssetCatalog::kSoundGetCoins), coinSounds + (c.paid > 0 ? 1 : 0));
        session.step(kFramesPerSecond / 2);
        EXPECT_EQ(shown(), gold);
        // The flight changes only what is displayed; adding the award to the stored gold again on
        // landing would fail here.
        EXPECT_EQ(GameData::getGold(), gold);
        // Takes this board away before the next case solves the level again.
        game->removeFromParent();
    }
}

TEST_F(LevelScreensTest, AShareWhileTheBoxIsOpenFliesTheRaisedAmount) {
    GameData::setIsShare(false);
    MyGame* game = session.solveFixtureLevelThree(3);
    ASSERT_NE(game, nullptr);
    GamingLayer* hud = game->getGamingLayer();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    // Called directly, without the share button. The open box must change its amount at once, from
    // kLevelGold to kLevelGold + kShareGold.
    hud->firstShareSuccess();
    const std::string paid = std::to_string(C::kLevelGold + C::kShareGold);
    const auto* amount = dynamic_cast<engine::Label*>(hud->getFinishBox()->getChildByTag(16));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), paid);

    session.press(hud->getContinueButton());
    engine::Label* flying = nullptr;
    // The box and the coin at this z-order fail the label cast, which leaves the flying amount.
    for (engine::Node* n : onBoardAt(7))
        if (auto* label = dynamic_cast<engine::Label*>(n)) flying = label;
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getString(), paid);
    EXPECT_EQ(flying->getOpacity(), 255);
    game->removeFromParent();
}

TEST_F(LevelScreensTest, TheShieldsNumberShrinksForTwoAndThreeDigits) {
    MyGame* game = session.open(1, 3, 3);
    ASSERT_TRUE(session.settle());
    GamingLayer* hud = game->getGamingLayer();
    // The levels sit on both sides of each change of length: 9 is the last with one digit, 10 and
    // 99 bound the two-digit range, and 100 is the first with three.
    for (const auto& [level, size] : {std::pair{9, 140.0f}, std::pair{10, 120.0f},
                                      std::pair{99, 120.0f}, std::pair{100, 100.0f}}) {
        SCOPED_TRACE(level);
        // Only the stored level changes; the board stays as opened above. The number on the shield
        // must therefore follow GameData.
        GameData::setLevel(level);
        hud->showFinishBox();
        session.step(30);  // opened: the shield is printed
        engine::Label* number = nullptr;
        for (const auto& child : hud->getFinishBox()->getChildren()) {
            auto* shield = dynamic_cast<engine::Sprite*>(child.get());
            // The shield is recognised by its shape: a sprite that is no button and has exactly
            // one child, the number. Another such sprite added to the box would be taken for it if
            // it came later.
            if (!shield || dynamic_cast<MyButton*>(shield) || shield->getChildrenCount() != 1)
                continue;
            number = dynamic_cast<engine::Label*>(shield->getChildren().front().get());
        }
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(level));
        EXPECT_FLOAT_EQ(number->getFontSize(), size);
        hud->getFinishBox()->removeFromParent();  // the next one takes its place
    }
}

TEST_F(LevelScreensTest, TheShareTextIsCentredAloneOrTogetherWithTheMessengerIcon) {
    for (const bool messenger : {false, true}) {
        SCOPED_TRACE(messenger ? "messenger installed" : "no messenger");
        // Answered before the solve, so that the share button of this pass is built with the
        // answer in place.
        BoardSession::answerMessenger(messenger);

        MyGame* game = session.solveFixtureLevelThree(3);
        ASSERT_NE(game, nullptr);
        MyButton* share = game->getGamingLayer()->getShareButton();
        ASSERT_NE(share, nullptr);
        const engine::Size s = share->getContentSize();
        engine::Label* text = nullptr;
        std::vector<engine::Sprite*> pictures;  // the messenger icons
        const auto icon =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName("weixin.png");
        for (const auto& child : share->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) text = label;
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // Compares the frame object itself, so other sprites on the button, such as a badge,
            // are not counted as messenger icons.
            if (sprite && sprite->getSpriteFrame() == icon) pictures.push_back(sprite);
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), C::getStringFromDictionary("share"));
        EXPECT_FLOAT_EQ(text->getPositionY(), 0.5f * s.height);
        ASSERT_NE(share->getChildByTag(0), nullptr);  // the first-share badge
        if (!messenger) {
            EXPECT_TRUE(pictures.empty());
            EXPECT_FLOAT_EQ(text->getPositionX(), 0.5f * s.width);
        } else {
            ASSERT_EQ(pictures.size(), 1u);
            // Both nodes are measured from their centres. With an icon 40 wide and a text 100 wide
            // the group spans 40 + 10 + 100 = 150; on a button 300 wide it runs from 75 to 225,
            // with the icon at 95 and the text at 175.
            const float i = pictures[0]->getContentSize().width;
            const float t = text->getContentSize().width;
            // Icon, a quarter icon's gap, text: the group's middle is the button's.
            const float left = pictures[0]->getPositionX() - i / 2;
            const float right = text->getPositionX() + t / 2;
            EXPECT_NEAR(right - left, 1.25f * i + t, 1e-3);
            EXPECT_NEAR((left + right) / 2, 0.5f * s.width, 1e-3);
            EXPECT_FLOAT_EQ(pictures[0]->getPositionY(), 0.5f * s.height);
        }
        game->removeFromParent();
    }
}

TEST_F(LevelScreensTest, ClosingShieldsTheBoardUntilTheNextLevelTakesTouches) {
    MyGame* game = session.solveFixtureLevelThree(3);
    // The open finish box brings no shield of its own; shielding starts with the touch on
    // continue.
    ASSERT_EQ(shields(), 0);
    session.press(game->getGamingLayer()->getContinueButton());
    EXPECT_GE(shields(), 1);  // an interstitial due would add its own short one
    // 114 - 3 = 111 frames, still shielded. The next 6 reach frame 117, by which the shield of
    // about 1.9 s must be gone.
    session.step(kFramesPerSecond * 19 / 10 - 3);
    EXPECT_GE(shields(), 1);
    session.step(6);
    EXPECT_EQ(shields(), 0);
}

TEST_F(LevelScreensTest, TheUsedCardKeepsItsLinesUntilItIsOffScreenThenOnlyItsPointsRemain) {
    MyGame* game = session.solveFixtureLevelThree(3);
    GamingLayer* hud = game->getGamingLayer();
    // Kept from before the change, because the HUD's getter returns the other card once the board
    // has turned. The later checks need this card to stay alive, which it does by being parked for
    // reuse.
    engine::Node* used = hud->getGameBox();
    const engine::Size size = C::getSize();
    const engine::Vec2 buttonAt = hud->getBackButton()->getPosition();
    session.press(hud->getContinueButton());
    while (game->getLevel() == 3) session.step();  // 0.7 s: the board turns
    EXPECT_NE(hud->getGameBox(), used);
    auto lines = [&] {
        int n = 0;
        for (const auto& child : used->getChildren())
            if (dynamic_cast<MyLine*>(child.get())) ++n;
        return n;
    };
    EXPECT_GT(lines(), 0);
    // The goal box is hidden while the cards change and must be fully visible again once the used
    // card is cleaned.
    EXPECT_EQ(hud->getGoalBox()->getOpacity(), 0);
    // 88 frames after the turn the card is already left of the screen but still has its lines;
    // cleaning it earlier could make them vanish in view. The next 3 frames pass the 1.5 s mark,
    // when they go.
    session.step(kFramesPerSecond * 3 / 2 - 2);
    EXPECT_GT(lines(), 0);
    EXPECT_LT(used->getPositionX(), 0.0f);
    session.step(3);
    EXPECT_EQ(lines(), 0);
    // One child for each of the 25 points: lines, shadows or rings left behind would raise the
    // count. The loop below then checks that each point is back to its initial picture, tag and
    // z-order.
    EXPECT_EQ(used->getChildrenCount(), 25u);
    const auto pointInit =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(AssetCatalog::kPointInit);
    for (const auto& child : used->getChildren()) {
        EXPECT_EQ(child->getTag(), 9);
        EXPECT_EQ(child->getLocalZOrder(), 1);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(child.get())->getSpriteFrame(), pointInit);
    }
    // The card's own slide ends in the same frame and may still add its last hair's breadth.
    EXPECT_NEAR(used->getPositionX(), 2.0f * size.width, 0.1f);
    // Parked off screen to the right, at the same height as the card in play.
    EXPECT_NEAR(used->getPositionY(), 0.43f * size.height, 0.1f);
    EXPECT_EQ(hud->getGoalBox()->getOpacity(), 255);
    EXPECT_EQ(hud->getGameBox()->getPosition(),
              (engine::Vec2{0.5f * size.width, 0.43f * size.height}));
    // After a level other than the first the buttons stay in their row.
    session.step(kFramesPerSecond);
    EXPECT_EQ(hud->getBackButton()->getPosition(), buttonAt);
}

TEST_F(LevelScreensTest, ModeHelpBoxSwallowsEveryTouchButItsButtonsAndOkLeavesForTheStart) {
    MyGame* game = session.open(1, 3, 27);
    ASSERT_TRUE(session.settle());
    // Called directly, so no solve and no finish box come before the help box.
    game->GameFinishNext();
    session.step(kFramesPerSecond * 3 / 2 + 30);
    GamingLayer* hud = game->getGamingLayer();
    ASSERT_NE(hud->getModeHelpNoButton(), nullptr);
    EXPECT_EQ(plays(AssetCatalog::kSoundSmallBox), 1);
    // A pull on the board and the HUD's buttons do nothing.
    session.drag(0, 12);
    EXPECT_EQ(game->getTouchStats().grabs, 0);
    EXPECT_EQ(game->getStepCount(), 0);
    // The count of recorded events must stay the same, so a press that gets through to a button
    // and causes an event is noticed.
    const int before = static_cast<int>(session.events.size());
    session.press(hud->getSetButton());
    session.press(hud->getRetryButton());
    session.step(30);
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 255);  // the settings overlay did not open
    EXPECT_EQ(static_cast<int>(session.events.size()), before);

    // OK: the box and the dimming go; 0.6 s later the start scene with the menu music.
    engine::Node* box = hud->getModeHelpNoButton()->getParent();
    MyButton* ok = nullptr;
    for (const auto& child : box->getChildren())
        if (auto* b = dynamic_cast<MyButton*>(child.get()); b && b != hud->getModeHelpNoButton())
            ok = b;
    ASSERT_NE(ok, nullptr);
    session.press(ok);
    EXPECT_EQ(hud->getModeHelpNoButton(), nullptr);
    // 36 - 3 = 33 frames, before the 0.6 s are over; the 4 after the checks reach frame 37, past
    // the scene change.
    session.step(kFramesPerSecond * 6 / 10 - 3);
    EXPECT_THAT(session.events, ::testing::Not(::testing::Contains("leave GameStartLayer")));
    EXPECT_EQ(plays(AssetCatalog::kMusic[0]), 0);
    session.step(4);
    EXPECT_THAT(session.events, ::testing::Contains("leave GameStartLayer"));
    EXPECT_EQ(plays(AssetCatalog::kMusic[0]), 1);
    EXPECT_EQ(game->getChildByTag(17), nullptr);
}

}  // namespace

namespace {

// A plain TEST, because the session must be built from the game's own level file instead of the
// fixture's default levels.
TEST(LevelOneScreensTest, ClosingShieldsTheBoardWhileTheButtonsRiseForTheFirstTime) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file";
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    session.videoFinishes = false;
    MyGame* game = session.open(2, 1, 1);
    ASSERT_NE(game, nullptr);
    GamingLayer* hud = game->getGamingLayer();
    session.autoplay = true;
    // Lets the level play itself for at most 1800 frames, or 30 s, declining a video offer
    // whenever one is up. If the limit runs out, the assertion after the loop reports it.
    for (int i = 0; i < 1800 && !hud->getFinishBox(); ++i) {
        if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) offer->onNotWatchTouch();
        session.step();
    }
    session.autoplay = false;
    ASSERT_NE(hud->getFinishBox(), nullptr);
    session.step(kFramesPerSecond);
    // On this first level the buttons still wait below the screen edge, hence the negative height;
    // their row is at 0.08 of the screen height.
    const float below = hud->getBackButton()->getPositionY();
    const float row = 0.08f * C::getSize().height;
    ASSERT_LT(below, 0.0f);

    MyButton* next = hud->getContinueButton();
    const engine::Vec2 at = testsupport::centreOf(next);
    session.down(at);
    session.up(at);
    auto shielded = [&] {
        for (const auto& child : game->getChildren())
            if (dynamic_cast<LayerShield*>(child.get())) return true;
        return false;
    };
    // 0.7 s to the board change, 1.1 s more before the buttons start to rise for 0.8 s.
    session.step(kFramesPerSecond * 18 / 10 - 1);
    for (MyButton* b : {hud->getBackButton(), hud->getRetryButton(), hud->getHintButton()})
        EXPECT_FLOAT_EQ(b->getPositionY(), below);
    session.step(kFramesPerSecond * 8 / 10 + 1);
    for (MyButton* b : {hud->getBackButton(), hud->getRetryButton(), hud->getHintButton()})
        EXPECT_NEAR(b->getPositionY(), row, 1e-2);
    EXPECT_TRUE(shielded());
    // 7 more frames make 163, just past 2.7 s (162). The shield lasts 0.8 s longer than the 1.9 s
    // after a later level, which covers the rise of the buttons.
    session.step(kFramesPerSecond / 10 + 1);  // 2.7 s after the touch
    EXPECT_FALSE(shielded());
    EXPECT_EQ(game->getLevel(), 2);
}

}  // namespace
