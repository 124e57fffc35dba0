// The about panel over the start scene, through the touch path on the driven clock: it slides
// in, a tap outside its buttons clicks and slides it away, its buttons do not close it, a
// second tap while it closes does nothing, the follow button opens the studio's page, and the
// menu below cannot be touched while it is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/Settings.h"
#include "board/BoardSession.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "menus/GameAboutLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/MyPage.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

using testsupport::centreOf;

// Touch id for the touches sent by hand; began, moved and ended must share it to count as one
// touch.
constexpr int kFinger = 6;

// Starts each test on a settled start scene in mode 1. Tests open the panel through the real about
// button and look it up again among the start layer's children to see whether it is still there.
class GameAboutLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        // Mode 1 puts the carousel on page 1, the page the later checks count from.
        GameData::setMode(1);
        engine::Director::getInstance().replaceScene(GameStartLayer::createScene());
        session.step(62);
        // A borrowed pointer: the running scene owns the layer, so it is good only while that
        // scene stays.
        start = dynamic_cast<GameStartLayer*>(running()->getChildren().front().get());
        ASSERT_NE(start, nullptr);
    }
    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    engine::EventDispatcher& events() {
        return engine::Director::getInstance().getEventDispatcher();
    }
    // Opens the panel with the about button and lets it settle.
    GameAboutLayer* open() {
        session.tap(start->getAboutButton());
        session.step(50);
        return about();
    }
    // Searches afresh on each call, so null means the panel has left the tree. That is the way to
    // check for removal, as an older pointer may dangle by then.
    GameAboutLayer* about() const {
        for (const auto& child : start->getChildren())
            if (auto* layer = dynamic_cast<GameAboutLayer*>(child.get())) return layer;
        return nullptr;
    }
    // Counts button sounds since the session began, including the tap that opened the panel, so
    // tests compare it with an earlier count.
    int clicks() {
        int n = 0;
        for (const auto& call : session.sound().only("play"))
            n += call.file == AssetCatalog::kSoundButton;
        return n;
    }

    BoardSession session{BoardSession::gameLevels()};
    GameStartLayer* start = nullptr;
};

// The copyright line stands clear above the panel's inner frame line (drawn 54 units above
// the panel's foot, 3 wide), and the other games' captions are as tall as the panel's other
// small texts.
TEST_F(GameAboutLayerTest, TheCopyrightClearsTheFrameLineAndTheCaptionsReadAsSmallTexts) {
    GameAboutLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Node* notice = layer->getContent()->getChildren().back().get();
    ASSERT_NE(dynamic_cast<const engine::Sprite*>(notice), nullptr);
    const engine::Rect panel = layer->getPanel()->getBoundingBox();
    const float lineTop = panel.getMinY() + 54.0f + 1.5f;
    const engine::Size n = notice->getContentSize();
    const float noticeFoot =
        notice->getNodeToWorldTransform().applyRect({0, 0, n.width, n.height}).getMinY();
    EXPECT_GT(noticeFoot, lineTop + 4.0f) << "the frame line runs through the copyright";
    float producer = 0, smallest = 1e9f;
    for (const auto& child : layer->getContent()->getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child.get());
        if (!label) continue;
        if (label->getString() == C::getStringFromDictionary("producer"))
            producer = label->getContentSize().height * label->getScaleY();
        if (label->getString() == "FERNIXA" || label->getString() == "SWAPPLIN")
            smallest = std::min(smallest, label->getContentSize().height * label->getScaleY());
    }
    ASSERT_GT(producer, 0.0f);
    EXPECT_GE(smallest, producer - 0.5f) << "a caption is smaller than the panel's small texts";
}

TEST_F(GameAboutLayerTest, SlidesUpOverADarkenedMenu) {
    GameAboutLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Size s = C::getSize();
    EXPECT_EQ(layer->getShade()->getOpacity(), 200);
    EXPECT_NEAR(layer->getPanel()->getPositionY(), s.height * 0.5f, 0.5f);
    // The content's own position is checked besides the panel's, so both must have come to rest.
    EXPECT_NEAR(layer->getContent()->getPositionY(), 0, 0.5f);
    EXPECT_FLOAT_EQ(layer->getPanel()->getContentSize().width, s.width);
}

TEST_F(GameAboutLayerTest, ATapOnThePanelClicksAndSlidesItAway) {
    GameAboutLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Taken after opening, so the about button's own click is already in it.
    const int before = clicks();
    const engine::Size s = C::getSize();
    session.tap({s.width * 0.5f, s.height * 0.45f});
    EXPECT_EQ(clicks(), before + 1);
    // The panel is marked as closing right after the tap but is still in the tree, so the pointer
    // can still be used here.
    EXPECT_TRUE(layer->isClosing());
    // A second tap while it slides away does nothing.
    session.tap({s.width * 0.5f, s.height * 0.45f});
    EXPECT_EQ(clicks(), before + 1);
    session.step(50);
    // Asks the tree and not the old pointer, which may no longer be valid once the slide is over.
    EXPECT_EQ(about(), nullptr);
    // The menu is live again.
    session.tap(start->getRightArrow());
    // The carousel stood on page 1, so one tap on the right arrow gives 2 only if touches reach
    // the menu again.
    EXPECT_EQ(start->getCarousel()->getNowPage(), 2);
}

TEST_F(GameAboutLayerTest, ButtonsDoNotCloseThePanel) {
    GameAboutLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Node* buttons[] = {layer->getFollowButton(), layer->getEvaluateButton(),
                                     layer->getFernixaButton(), layer->getSwapplinButton()};
    for (const engine::Node* button : buttons) {
        // Read again for each button because every tap adds one to the total.
        const int before = clicks();
        session.tap(button);
        EXPECT_EQ(clicks(), before + 1);  // the button's own click
        EXPECT_FALSE(layer->isClosing());
    }
    // Longer than the 50 steps in which a closing panel is gone, so a close that started late
    // would show up here.
    session.step(60);
    EXPECT_EQ(about(), layer);
}

TEST_F(GameAboutLayerTest, FollowOpensTheStudiosPage) {
    GameAboutLayer* layer = open();
    session.tap(layer->getFollowButton());
    // The session logs an opened page as one string, so the prefix and the address must match
    // exactly.
    const std::string expected = "open-url " + std::string(Settings::kStudioPageAddress);
    EXPECT_TRUE(std::find(session.events.begin(), session.events.end(), expected) !=
                session.events.end());
}

TEST_F(GameAboutLayerTest, OtherGameButtonsShrinkWhilePressedAndDoNothingElse) {
    GameAboutLayer* layer = open();
    ScaleButton* game = layer->getFernixaButton();
    // Measured before the press, so the shrinking button cannot shift the point where the touch
    // ends.
    const engine::Vec2 at = centreOf(game);
    const std::size_t eventsBefore = session.events.size();
    events().touchBegan(kFinger, at);
    session.step();
    // The pressed look is a separate renderer: the shrink is read from the clicked one, and the
    // return to full size from the normal one after release.
    EXPECT_FLOAT_EQ(game->getRendererClicked()->getScale(), game->getPressScale());
    events().touchEnded(kFinger, at);
    session.step(60);
    EXPECT_FLOAT_EQ(game->getRendererNormal()->getScale(), 1.0f);
    // An unchanged count means the press logged nothing, such as an opened page.
    EXPECT_EQ(session.events.size(), eventsBefore);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
    EXPECT_EQ(about(), layer);
}

TEST_F(GameAboutLayerTest, TheMenuBelowCannotBeTouchedWhileItIsUp) {
    open();
    const engine::Size s = C::getSize();
    // A drag over the carousel does not turn it.
    events().touchBegan(kFinger, {s.width * 0.5f, s.height * 0.5f});
    session.step();
    for (int i = 1; i <= 8; ++i) {
        // Moves 50 further left on each of eight frames, 400 in all, a drag long enough to be
        // meant for the carousel.
        events().touchMoved(kFinger, {s.width * 0.5f - 50.0f * i, s.height * 0.5f});
        session.step();
    }
    events().touchEnded(kFinger, {s.width * 0.1f, s.height * 0.5f});
    session.step(60);
    // Still the page of mode 1 that SetUp chose, so the drag never reached the carousel.
    EXPECT_EQ(start->getCarousel()->getNowPage(), 1);
    // The scene is checked too, since a touch that got through could also have left the start
    // scene.
    EXPECT_EQ(running()->getName(), "GameStartLayer");
}

}  // namespace
