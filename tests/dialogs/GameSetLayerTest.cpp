// The settings overlay through the touch path on a level scene: the switches store and act at
// once, quit leaves for level selection with the menu track, and the board's play-time count
// stops while the overlay is open.
#include <gtest/gtest.h>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/GameSetLayer.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ui/ControlSwitch.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kFramesPerSecond = 60;

class GameSetLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        game = session.open(1, 8, 8);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
    }
    void TearDown() override { LevelExits::levelSelectionScene = nullptr; }

    void tap(engine::Vec2 at) {
        session.down(at);
        session.up(at);
        session.step();
    }
    void press(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(testsupport::centreOf(node));
    }
    GameSetLayer* openOverlay() {
        press(GamingLayer::sharedLayer()->getSetButton());
        session.step(30);
        return GameSetLayer::sharedLayer();
    }
    // The gaming track the board started.
    int gamingTrack() {
        for (const auto& call : session.sound().only("play")) {
            if (call.file == AssetCatalog::kMusic[1] || call.file == AssetCatalog::kMusic[2])
                return call.id;
        }
        return -1;
    }

    BoardSession session;
    MyGame* game = nullptr;
};

TEST_F(GameSetLayerTest, MusicOffPausesTheGamingTrackAndOnResumesItInPlace) {
    const int track = gamingTrack();
    ASSERT_NE(track, -1);
    GameSetLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->getMusicSwitch()->isOn());
    const std::size_t playsBefore = session.sound().only("play").size();

    press(overlay->getMusicSwitch());
    EXPECT_FALSE(overlay->getMusicSwitch()->isOn());
    EXPECT_FALSE(GameData::getIsBgm());
    EXPECT_FALSE(GameData::store().getBool("is_bgm", true));
    EXPECT_EQ(session.sound().only("pause").back().id, track);

    press(overlay->getMusicSwitch());
    EXPECT_TRUE(GameData::getIsBgm());
    EXPECT_EQ(session.sound().only("resume").back().id, track);
    // Resumed where it was: no track was started again, only the two clicks were played.
    for (std::size_t i = playsBefore; i < session.sound().only("play").size(); ++i) {
        EXPECT_EQ(session.sound().only("play")[i].file, AssetCatalog::kSoundButton);
    }
}

TEST_F(GameSetLayerTest, SoundsOffGivesNoClickAndOnGivesOne) {
    GameSetLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    const auto clicks = [&] {
        int n = 0;
        for (const auto& call : session.sound().only("play"))
            n += call.file == AssetCatalog::kSoundButton ? 1 : 0;
        return n;
    };
    const int before = clicks();
    press(overlay->getSoundSwitch());
    EXPECT_FALSE(GameData::getIsEffect());
    EXPECT_FALSE(GameData::store().getBool("is_effect", true));
    EXPECT_EQ(clicks(), before);
    press(overlay->getSoundSwitch());
    EXPECT_TRUE(GameData::getIsEffect());
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(GameSetLayerTest, QuitLeavesForLevelSelectionWithTheMenuTrackAndKeepsTheProgress) {
    LevelExits::levelSelectionScene = [] {
        auto scene = engine::Scene::create();
        scene->setName("GameLevelLayer");
        return scene;
    };
    GameSetLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    press(overlay->getQuitButton());
    session.step();
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getName(), "GameLevelLayer");
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kMusic[0]);
    EXPECT_EQ(GameData::getProgress(1), 8);
}

TEST_F(GameSetLayerTest, TapOnTheDimmingClosesAndTheSettingsButtonComesBack) {
    GameSetLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    GamingLayer* hud = GamingLayer::sharedLayer();
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 0);
    const int counted = game->getPlayTime();
    session.step(kFramesPerSecond);
    EXPECT_EQ(game->getPlayTime(), counted);  // no play time while the overlay is open
    tap({0.5f * C::getSize().width, 0.9f * C::getSize().height});
    EXPECT_TRUE(overlay->isClosing());
    session.step(45);
    EXPECT_EQ(GameSetLayer::sharedLayer(), nullptr);
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 255);
    session.step(kFramesPerSecond);
    EXPECT_GT(game->getPlayTime(), counted);  // and the count goes on after the tap
}

// Where each control comes to rest, and that it arrives from the left on its own row and
// leaves to the right; the dimming stays for the first half of the closing.
TEST_F(GameSetLayerTest, ControlsSlideInToTheirRowsAndLeaveToTheRight) {
    const engine::Size size = C::getSize();
    press(GamingLayer::sharedLayer()->getSetButton());
    GameSetLayer* overlay = GameSetLayer::sharedLayer();
    ASSERT_NE(overlay, nullptr);
    std::vector<engine::Label*> labels;
    engine::LayerColor* dim = nullptr;
    for (const auto& child : overlay->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) labels.push_back(label);
        if (auto* layer = dynamic_cast<engine::LayerColor*>(child.get())) dim = layer;
    }
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), -1);
    EXPECT_EQ(dim->getOpacity(), 153);
    EXPECT_EQ(labels[0]->getString(), C::getStringFromDictionary("music_label"));
    EXPECT_EQ(labels[1]->getString(), C::getStringFromDictionary("sounds_label"));

    const float musicY = 0.6f * size.height;
    const float soundY = musicY - 0.11f * size.height;
    struct Place {
        const char* what;    // the control
        engine::Node* node;  // the control's node
        float left;          // where its left edge rests (switches and button: their centre)
        float y;             // its row
        bool byLeftEdge;     // placed by its left edge
    };
    const Place places[] = {
        {"music switch", overlay->getMusicSwitch(), 0.35f * size.width, musicY, false},
        {"music label", labels[0], 0.57f * size.width, musicY, true},
        {"sound switch", overlay->getSoundSwitch(), 0.35f * size.width, soundY, false},
        {"sound label", labels[1], 0.57f * size.width, soundY, true},
        {"quit button", overlay->getQuitButton(), 0.5f * size.width, 0.38f * size.height, false},
    };
    const auto restX = [](const Place& p) {
        return p.byLeftEdge ? p.left + 0.5f * p.node->getContentSize().width : p.left;
    };
    for (const Place& p : places) {
        EXPECT_LT(p.node->getPositionX(), restX(p) - 1.0f) << p.what << " still on its way";
        EXPECT_EQ(p.node->getPositionY(), p.y) << p.what;
    }
    session.step(18);
    for (const Place& p : places) {
        EXPECT_NEAR(p.node->getPositionX(), restX(p), 0.01f) << p.what;
        EXPECT_NEAR(p.node->getPositionY(), p.y, 0.01f) << p.what;
    }

    tap({0.5f * size.width, 0.9f * size.height});
    session.step(21);
    EXPECT_EQ(dim->getOpacity(), 153);  // 0.367 s into the closing
    session.step();
    for (const Place& p : places) {
        EXPECT_NEAR(p.node->getPositionX(), restX(p) + size.width, 0.01f) << p.what;
        EXPECT_NEAR(p.node->getPositionY(), p.y, 0.01f) << p.what;
    }
    session.step(10);
    EXPECT_GT(dim->getOpacity(), 0);
    EXPECT_LT(dim->getOpacity(), 153);
    session.step(12);
    EXPECT_EQ(GameSetLayer::sharedLayer(), nullptr);  // removed at 0.75 s
}

// The wiggle counts only play: not the time the settings are open, nor a stretch in the
// background (a gap of a second or more between frames).
TEST_F(GameSetLayerTest, HintButtonWigglesAfter121SecondsOfPlayOnly) {
    HudButton* hint = GamingLayer::sharedLayer()->getHintButton();
    const auto wiggling = [&] { return hint->getNumberOfRunningActions() > 0; };
    session.step(kFramesPerSecond * 100);
    EXPECT_FALSE(wiggling());

    GameSetLayer* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    session.step(kFramesPerSecond * 60);
    EXPECT_FALSE(wiggling());
    press(overlay->getCloseButton());
    session.step(kFramesPerSecond);

    // Five minutes in the background: the frame loop stops while the wall clock runs on.
    engine::Clock& clock = engine::Director::getInstance().getClock();
    const engine::TimeOfDay now = clock.timeOfDay();
    clock.setDrivenEpoch(
        {now.seconds - static_cast<std::int64_t>(clock.now()) + 300, now.microseconds});
    session.step(kFramesPerSecond * 5);
    EXPECT_FALSE(wiggling());  // the gap was not counted
    session.step(kFramesPerSecond * 12);
    EXPECT_FALSE(wiggling());  // about 118.5 s counted
    session.step(kFramesPerSecond * 4);
    EXPECT_TRUE(wiggling());
}

}  // namespace
