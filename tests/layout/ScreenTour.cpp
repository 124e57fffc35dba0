/*
 * Walks the game through its screens in a fixed order, boards first, then menus, then the launch,
 * with one BoardSession driving the clock throughout. The saved game state is shared, so blocks
 * that depend on a setting write it before they open their screen, and later blocks inherit
 * whatever was left. A screen is opened, stepped for a number of frames and handed to the look
 * callback. Once the menu exits are installed, a failure takes them down again, stores the reason
 * and ends the tour.
 */
#include "ScreenTour.h"

#include <memory>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/ClearLevelBox.h"
#include "dialogs/UnlockBox.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "menus/GameLaunchLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"

namespace {

class TourApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

bool ScreenTour::run(std::string* error) {
    // Declared before the session, so it is destroyed after it.
    TourApp app;
    // The language and the frame size have to be in place before C::initC, which reads both.
    app.setCurrentLanguage(language);
    BoardSession session(BoardSession::gameLevels());
    if (!session.ok()) {
        *error = session.error();
        // Returns directly because the menu exits are not installed yet, so there is nothing to
        // take down.
        return false;
    }
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(window.width, window.height);
    C::initC();  // the shape and the language, as the launch reads them
    installMenuExits();
    BoardSession::answerMessenger(false);
    GameData::setGold(5000);
    GameData::setIsShare(false);
    GameData::setHaveModeHelpBox(true);
    GameData::setHaveModeHelp(true);

    // Holds a reference to the local session, so look may call it during the tour but must not
    // keep it.
    const std::function<void()> stepFrame = [&session] { session.step(); };
    auto show = [&](const std::string& name) { look(name, stepFrame); };
    // Returns false in every case, so a caller can clean up, report and leave with a single return
    // statement.
    auto fail = [&](const std::string& what) {
        removeMenuExits();
        *error = what;
        return false;
    };

    // ---- in a level ----------------------------------------------------------------------
    for (int mode = 1; mode <= 3; ++mode) {
        MyGame* game = session.open(mode, 5, 6);
        // The order matters: settle is asked only when a board was really opened.
        if (!game || !session.settle()) return fail("board of mode " + std::to_string(mode));
        session.step(restFrames);  // the HUD's buttons arrive after the card
        show("board_mode" + std::to_string(mode));
        // Each board goes before the next one opens. The pointer is not used after this, since
        // removal may free the board.
        game->removeFromParent();
    }
    for (int mode = 1; mode <= 3; ++mode) {
        MyGame* game = session.open(mode, 1, 1);
        if (!game) return fail("tutorial of mode " + std::to_string(mode));
        // A fixed wait takes the place of settle here: 180 steps with the default restFrames of
        // 60.
        session.step(restFrames * 3);
        show("tutorial_mode" + std::to_string(mode));
        game->removeFromParent();
    }
    {
        MyGame* game = session.open(1, 2, 2);
        if (!game) return fail("hint tutorial");
        session.step(restFrames * 3);
        show("tutorial_hint");
        game->removeFromParent();
    }
    {
        MyGame* game = session.open(1, 5, 6);
        if (!game || !session.settle()) return fail("board for the overlays");
        GamingLayer* hud = game->getGamingLayer();
        session.tap(hud->getSetButton());
        session.step(restFrames);
        show("settings_overlay");
        // The second tap on the same button puts the settings away, so that the hint overlay is
        // looked at without them.
        session.tap(hud->getSetButton());
        session.step(restFrames);
        session.tap(hud->getHintButton());
        session.step(restFrames);
        show("hint_overlay");
        game->removeFromParent();
    }
    for (const bool messenger : {false, true}) {
        // Answered before the board and its finish box are made, so both are built under the
        // answer of this pass.
        BoardSession::answerMessenger(messenger);
        MyGame* game = session.open(1, 5, 5);
        if (!game || !session.settle()) return fail("board for the finish box");
        game->getGamingLayer()->showFinishBox();
        session.step(restFrames);
        show(messenger ? "finish_box_messenger" : "finish_box_share_badge");
        // The video offer is looked at once, in the first pass, lying over the finish box that is
        // still up.
        if (!messenger) {
            game->addChild(WatchVideoBox::create(), 7);
            session.step(restFrames);
            show("video_offer");
        }
        game->removeFromParent();
    }
    // The loop ends with the answer true; this restores the one the tour started with.
    BoardSession::answerMessenger(false);
    {
        MyGame* game = session.open(1, 5, 6);
        if (!game || !session.settle()) return fail("board for the mode help box");
        game->getGamingLayer()->showModeHelpBox();
        session.step(restFrames);
        show("mode_help_box");
        game->removeFromParent();
    }
    {
        GameData::setIsUnlock(2, false);
        MyGame* game = session.open(2, 20, 21);
        if (!game || !session.settle()) return fail("board for the unlock dialog");
        // Locked again after the board has settled, so the dialog finds mode 2 locked whatever
        // opening the board did to the flag.
        GameData::setIsUnlock(2, false);
        // Tells the two uses of the dialog apart: true over a board, false over level selection
        // further down. It is set before the box is created.
        GameData::setInGameUnlock(true);
        GamingLayer* hud = game->getGamingLayer();
        game->addChild(UnlockBox::create(hud->getCoinPos(), hud->getCoinLabelPos()), 7);
        session.step(restFrames);
        show("unlock_in_level");
        game->removeFromParent();
    }

    // ---- the menus -------------------------------------------------------------------------
    for (int mode = 1; mode <= 3; ++mode) {
        GameData::setMode(mode);
        director.replaceScene(GameStartLayer::createScene());
        session.step(restFrames + 10);
        show("start_mode" + std::to_string(mode));
    }
    {
        // The start scene of mode 3 is still running from the loop above, and its layer is the
        // scene's first child.
        auto* start =
            dynamic_cast<GameStartLayer*>(director.getRunningScene()->getChildren().front().get());
        if (!start) return fail("start scene for the about panel");
        session.tap(start->getAboutButton());
        session.step(restFrames);
        show("about_panel");
    }
    // Writes the mode, progress, last level and locks before the scene is created from them. Modes
    // 2 and 3 are locked on each call, which the unlock dialog relies on. A null result means no
    // level layer came up.
    auto levels = [&](int mode, int progress, int last) {
        GameData::setMode(mode);
        GameData::setProgress(mode, progress);
        GameData::setLastLevel(last);
        GameData::setIsUnlock(2, false);
        GameData::setIsUnlock(3, false);
        director.replaceScene(GameLevelLayer::createScene());
        session.step(restFrames + 10);
        return GameLevelLayer::sharedLayer();
    };
    if (!levels(1, 40, 1)) return fail("level selection");
    show("levels_first_page");
    // Progress stays at 40 as in the call before; only the last level moves, from 1 to 40, to get
    // the middle page.
    if (!levels(1, 40, 40)) return fail("level selection");
    show("levels_middle_page");
    if (GameLevelLayer* layer = levels(2, 21, 21)) {
        GameData::setInGameUnlock(false);
        layer->addChild(UnlockBox::create({0, 0}, {0, 0}), 2);
        session.step(restFrames);
        show("unlock_in_levels");
    } else {
        return fail("level selection for the unlock dialog");
    }
    // Set before the scene is created, so the flag is already there when level selection comes up.
    GameData::setShowFinishAll(true);
    if (!levels(3, 0, 93)) return fail("level selection for the cleared-all dialog");
    // Adds to the wait inside levels: by default 70 steps there and 120 here, 190 before the look.
    session.step(restFrames * 2);
    show("cleared_all");

    // ---- the launch ------------------------------------------------------------------------
    removeMenuExits();
    director.replaceScene(GameLaunchLayer::createScene());
    // Only two steps, to catch the launch before it moves on to the intro.
    session.step(2);
    show("launch");
    engine::TextureCache::getInstance().waitForAsyncLoads();
    // Image loading runs in real time while the clock is driven, so each step waits for the loads.
    // At most 240 steps are taken by default, and the loop stops early once a scene other than the
    // launch runs with no transition.
    for (int i = 0; i < restFrames * 4; ++i) {
        session.step();
        engine::TextureCache::getInstance().waitForAsyncLoads();
        const engine::Scene* scene = director.getRunningScene();
        if (scene && !scene->isTransition() && scene->getName() != "GameLaunchLayer") break;
    }
    session.step(restFrames / 2);
    show("intro");
    return true;
}
