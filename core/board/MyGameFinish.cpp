// The solved level: progress, the finish sweep, the finish box or the video offer, and the
// turn to the next level.
#include <cstdio>

#include "app/C.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/EventLog.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/GamingLayer.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"

namespace {

// Closes a solved board, pays for a first clear, and later replaces the level. GameFinish stops
// input, hints and band before it touches progress, then hands over to lightLineAndPoint.
// makefinishLayer and GameFinishNext are separate entries for the closing box and the next level.
// They share the stored progress in GameData with GameFinish, and any follow-up box waits in a
// delayed callback.
constexpr int kTipRedisplayTag = 14;

}  // namespace

void MyGame::GameFinish() {
    gamingLayer->closeHintButtonRemind();
    canRemindHint = false;
    isShowTips = false;
    isLocked = true;
    isTouching = false;
    gamingLayer->setButtonEnabled(false);
    // The hints end with the level: a pending redisplay and the arrow or cue on screen go.
    if (isTipWaiting) {
        isTipWaiting = false;
        stopActionByTag(kTipRedisplayTag);
    }
    removeTip();
    GameData::checkAndSetAds();
    // The index dates from the last grab, and pullAccepted may have shortened the list since,
    // hence the bounds check.
    if (lastTouchLineIndex != -1) {
        if (lastTouchLineIndex < static_cast<int>(lineSprites.size()))
            lineSprites[lastTouchLineIndex]->setOpacity(255);
        if (mode == 2 && lastTouchLineIndex < static_cast<int>(lineSprites2.size()))
            lineSprites2[lastTouchLineIndex]->setOpacity(255);
        lastTouchLineIndex = -1;
    }
    destroyBand();
    // Finishing in either of these modes also rules out the mode help box, which GameFinishNext
    // offers only while this flag is unset.
    if (mode == 2 || mode == 3) GameData::setHaveModeHelp(true);
    // Replays pay nothing: clearing level 5 with progress 5 stores 6, and a second clear compares
    // 6 with 5. After the last level the stored 0 fails the comparison too.
    if (GameData::getProgress(mode) == level) {
        isFirstFinish = true;
        // The first clear's coins are stored with the progress step that pays them once; the
        // finish box shows them and flies them to the title bar later.
        gamingLayer->earnAward(C::kLevelGold, [this] {
            if (level < GameData::getLevelTot(mode)) {
                GameData::setProgress(mode, level + 1);
            } else {
                GameData::setProgress(mode, 0);
                GameData::setShowFinishAll(true);
            }
        });
    }
    ++touchStats.finishes;
    char event[48];
    std::snprintf(event, sizeof event, "solved %d %d", mode, level);
    engine::EventLog::emit(event);
    lightLineAndPoint();
}

void MyGame::makefinishLayer() {
    // The hook may be unset and may also return no box; either way the finish box is shown
    // instead.
    if (GameData::getIsVideo() && LevelExits::watchVideoBox) {
        if (auto box = LevelExits::watchVideoBox()) {
            addChild(std::move(box), 7);
            return;
        }
    }
    gamingLayer->showFinishBox();
}

void MyGame::GameFinishNext() {
    gamingLayer->changeNumber();
    gamingLayer->changeBox();
    for (MyLine* line : goalLineSprites) line->removeFromParent();
    goalLineSprites.clear();
    if (level < GameData::getLevelTot(mode)) GameData::setLevel(level + 1);
    GameInit();

    after(1.2f, [this] {
        gamingLayer->updateInformation();
        if (!GameData::getHaveModeHelp() && !GameData::getHaveModeHelpBox() &&
            GameData::getProgress(1) > C::kModeHelpLevel && GameData::getProgress(2) == 1 &&
            GameData::getProgress(3) == 1) {
            addShield(this, 0.7f, 9);
            after(0.3f, [this] { gamingLayer->showModeHelpBox(); });
        }
        // The free level itself stays open: with a limit of 20, level 20 passes and level 21 asks
        // for the unlock.
        const bool locked =
            (mode == 2 && level > C::kCopyFreeLevel) || (mode == 3 && level > C::kDoubleFreeLevel);
        if (locked && !GameData::getIsUnlock(mode)) {
            addShield(this, 0.7f, 9);
            after(0.3f, [this] {
                GameData::setInGameUnlock(true);
                if (!LevelExits::unlockBox) {
                    engine::EventLog::emit("open UnlockBox");
                    return;
                }
                addChild(LevelExits::unlockBox(gamingLayer->getCoinPos(),
                                               gamingLayer->getCoinLabelPos()),
                         7);
            });
        }
    });
}
