// Drawn frames of the hints, the tutorials and the two in-level overlays, written as PNG files
// under <build>/screenshots/hints for a person to look at; each test checks that the frame
// drew something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "engine/Director.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "support/SceneBounds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFramesPerSecond = 60;

class HintScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!view) {
            engine::GLViewOptions options;
            options.visible = false;
            options.vsync = false;
            options.width = 540;
            options.height = 960;
            view = engine::GLView::create(options);
            if (view) renderer = engine::Renderer::create(*view);
        }
        if (!view || !renderer) GTEST_SKIP() << "no OpenGL ES 3 context";
        const char* binary = std::getenv("TANGLOOM_BINARY_DIR");
        folder = fs::path(binary ? binary : ".") / "screenshots" / "hints";
        fs::create_directories(folder);
    }
    void TearDown() override { engine::Director::getInstance().setRenderer(nullptr); }

    // A level scene on the game's own levels (the test levels when the tree has none).
    std::unique_ptr<BoardSession> openSession() {
        const std::string file = BoardSession::gameLevels();
        auto session =
            std::make_unique<BoardSession>(file.empty() ? BoardSession::fixtureLevels() : file);
        EXPECT_TRUE(session->ok()) << session->error();
        engine::Director::getInstance().setFrameSize(540, 960);
        engine::Director::getInstance().setRenderer(renderer.get());
        return session;
    }

    void shoot(BoardSession& session, const std::string& name) {
        session.step();
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(renderer->saveScreenshot(path)) << path;
        EXPECT_GT(renderer->lastFrameStats().quads, 20) << name;
        // What has come to rest stands inside the screen, and no two buttons share a spot.
        for (const std::string& problem :
             scenebounds::runningSceneProblems([&] { session.step(); }))
            ADD_FAILURE() << name << ": " << problem;
    }

    static inline std::unique_ptr<engine::GLView> view;
    static inline std::unique_ptr<engine::Renderer> renderer;
    fs::path folder;
};

TEST_F(HintScreenshotTest, HintOverlayAndTheArrowHalfDrawn) {
    auto session = openSession();
    GameData::setGold(300);
    MyGame* game = session->open(1, 5, 5);
    ASSERT_TRUE(session->settle());
    session->press(GamingLayer::sharedLayer()->getHintButton());
    session->step(30);  // the panel in, the bars a cross
    shoot(*session, "hint_overlay_cross");
    session->press(GameHintLayer::sharedLayer()->getCoinButton());
    for (int i = 0; i < 120 && !game->getTipArrow(); ++i) session->step();
    ASSERT_NE(game->getTipArrow(), nullptr);
    session->step(kFramesPerSecond * 6 / 10);
    shoot(*session, "arrow_half_drawn");
}

TEST_F(HintScreenshotTest, DoubleTapCue) {
    auto session = openSession();
    MyGame* game = session->open(3, 2, 2);
    ASSERT_TRUE(session->settle());
    session->press(GamingLayer::sharedLayer()->getHintButton());
    session->step(30);
    session->press(GameHintLayer::sharedLayer()->getCoinButton());
    session->step(60);
    // Follow the first set's hints until the cue asks for the other set.
    for (int guard = 0; guard < 10 && !game->getTipHand(); ++guard) {
        const Tip tip = game->getTips(1)[game->getTipIndex(1)];
        session->drag(session->lineIndex(tip.num1, tip.num2), tip.point);
        ASSERT_TRUE(session->settle());
    }
    ASSERT_NE(game->getTipHand(), nullptr);
    session->step(18);
    shoot(*session, "double_tap_cue");
    // The settings overlay dims the cue with the rest of the level.
    ASSERT_TRUE(session->settle());
    session->press(GamingLayer::sharedLayer()->getSetButton());
    session->step(30);
    shoot(*session, "double_tap_cue_under_settings");
}

TEST_F(HintScreenshotTest, SettingsOverlay) {
    auto session = openSession();
    session->open(2, 4, 4);
    ASSERT_TRUE(session->settle());
    session->press(GamingLayer::sharedLayer()->getSetButton());
    session->step(30);
    shoot(*session, "settings_overlay_en");
}

TEST_F(HintScreenshotTest, FirstTutorialStepOfEachMode) {
    struct Case {
        int mode;          // 1, 2, 3
        int level;         // 1, or 2 for the hint tutorial
        double seconds;    // from the level's start
        const char* name;  // file name
    };
    for (const Case& c :
         {Case{1, 1, 3.0, "tutorial_normal_step_1"}, Case{1, 1, 9.3, "tutorial_normal_step_2"},
          Case{2, 1, 4.0, "tutorial_copy_step_1"}, Case{3, 1, 4.0, "tutorial_double_step_1"},
          Case{1, 2, 3.4, "tutorial_hint_button"}}) {
        SCOPED_TRACE(c.name);
        auto session = openSession();
        session->open(c.mode, c.level, c.level);
        session->step(static_cast<int>(c.seconds * kFramesPerSecond));
        shoot(*session, c.name);
    }
}

TEST_F(HintScreenshotTest, DoubleTapStepOfTheDoubleTutorial) {
    auto session = openSession();
    MyGame* game = session->open(3, 1, 1);
    session->step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    session->drag(session->lineIndex(6, 8), 12);
    ASSERT_EQ(game->getHelpStep(), 2);
    session->step(kFramesPerSecond * 12 / 10 - 2);  // the cue fully grown, 0.3 s after it came
    ASSERT_NE(game->getTipHand(), nullptr);
    shoot(*session, "tutorial_double_step_2_double_tap");
}

}  // namespace
