// The cleared-all dialog, reached the way a player reaches it: a mode's last level solved through
// the touch path and continued from its finish box, which leaves for level selection; the
// dialog follows there once, a second after arriving, and confirming only closes it.
#include <gtest/gtest.h>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/ClearLevelBox.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

// Looks through the direct children only and goes by dynamic type, so a dialog nested deeper would
// not be found. A null layer and a layer without the dialog both give null, which lets the tests
// poll with it before the dialog comes and after it has closed. The pointer is borrowed from the
// layer.
ClearLevelBox* clearedAllDialog(const engine::Node* layer) {
    if (!layer) return nullptr;
    for (const auto& child : layer->getChildren()) {
        if (auto* box = dynamic_cast<ClearLevelBox*>(child.get())) return box;
    }
    return nullptr;
}

// The parameter is the mode. Every instance gets its own session, and since members outlive
// TearDown, the menu exits are removed while that session still exists.
class ClearLevelBoxTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        installMenuExits();
    }
    void TearDown() override { removeMenuExits(); }

    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }

    BoardSession session{BoardSession::gameLevels()};
};

TEST_P(ClearLevelBoxTest, TheLastLevelLeadsToLevelSelectionAndTheDialogOnce) {
    const int mode = GetParam();
    const int total = GameData::getLevelTot(mode);
    ASSERT_NE(session.open(mode, total, total), nullptr);
    ASSERT_TRUE(session.settle());
    session.autoplay = true;
    // The frame limit turns a stuck level into a failed assertion below, with the autoplayer's
    // last problem as its message, instead of an endless loop.
    for (int i = 0; i < 8000 && running()->getName() != "GameLevelLayer"; ++i) {
        // Autoplay stops at the first continue, before the next frame, so the autoplayer sends no
        // further touches while the scene changes or on level selection. The stepping itself goes
        // on until the new scene is running.
        if (session.autoplayer().stats().continues > 0) session.autoplay = false;
        session.step();
    }
    ASSERT_EQ(running()->getName(), "GameLevelLayer") << session.autoplayer().lastProblem();
    EXPECT_EQ(GameData::getProgress(mode), 0);
    // The menu track was asked for on the way.
    bool menuTrack = false;
    for (const auto& call : session.sound().only("play"))
        menuTrack = menuTrack || call.file == AssetCatalog::kMusic[0];
    EXPECT_TRUE(menuTrack);

    GameLevelLayer* layer = GameLevelLayer::sharedLayer();
    ASSERT_NE(layer, nullptr);
    // The dialog comes a second after the cross-fade has ended.
    session.step(50);
    // Not there after 50 frames, then given at most 30 more: the dialog has to appear between
    // frames 51 and 80, around the 60 frames that make a second.
    EXPECT_EQ(clearedAllDialog(layer), nullptr);
    for (int i = 0; i < 30 && clearedAllDialog(layer) == nullptr; ++i) session.step();
    ClearLevelBox* dialog = clearedAllDialog(layer);
    ASSERT_NE(dialog, nullptr);
    // The flag must be down while the dialog is still open, not only once it is confirmed.
    EXPECT_FALSE(GameData::getShowFinishAll());
    EXPECT_EQ(dialog->getLocalZOrder(), 4);
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kSoundSmallBox);
    // Level selection shows the whole mode cleared, on the last page.
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), layer->getPageCount() - 1);
    EXPECT_TRUE(layer->getLevelButton(total)->isEnabled());

    // The box grows from scale 0 and is full size within 25 frames, as the contents test checks,
    // so after 30 the button is at rest when it is tapped.
    session.step(30);
    session.tap(dialog->getConfirmButton());
    session.step(20);
    EXPECT_EQ(clearedAllDialog(layer), nullptr);
    EXPECT_EQ(running()->getName(), "GameLevelLayer");
}

INSTANTIATE_TEST_SUITE_P(Modes, ClearLevelBoxTest, ::testing::Values(1, 2, 3));

TEST(ClearLevelBoxContents, CongratulatesWithTheHookAndAContinueButton) {
    BoardSession session{BoardSession::gameLevels()};
    ASSERT_TRUE(session.ok()) << session.error();
    auto dialog = ClearLevelBox::create();
    ASSERT_NE(dialog, nullptr);
    // Taken before the move below, which leaves the unique pointer empty. The scene owns the
    // dialog from then on, and raw is valid only until the closing has removed it.
    ClearLevelBox* raw = dialog.get();
    engine::Director::getInstance().getRunningScene()->addChild(std::move(dialog), 4);
    EXPECT_FLOAT_EQ(raw->getBox()->getScale(), 0.0f);
    session.step(25);
    EXPECT_FLOAT_EQ(raw->getBox()->getScale(), 1.0f);
    const engine::Size size = C::getSize();
    EXPECT_EQ(raw->getBox()->getPosition(), (engine::Vec2{size.width * 0.5f, size.height * 0.5f}));
    bool text = false;
    for (const auto& child : raw->getBox()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            text = text || label->getString() == C::getStringFromDictionary("clear_level");
    }
    EXPECT_TRUE(text);
    bool title = false;
    for (const auto& child : raw->getConfirmButton()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            title = title || label->getString() == C::getStringFromDictionary("continue");
    }
    EXPECT_TRUE(title);
    // Closing twice closes once.
    raw->closeBox();
    // This call arrives while the first closing is still under way, with no frame stepped in
    // between.
    raw->closeBox();
    session.step(20);
    // The dialog was the scene's only child, so an empty list means it has gone; raw must not be
    // used any more.
    EXPECT_TRUE(engine::Director::getInstance().getRunningScene()->getChildren().empty());
}

}  // namespace
