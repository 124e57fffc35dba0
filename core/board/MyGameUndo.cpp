// Undo of one move (the line springs back from the point it was pulled to) and restart.
#include <box2d/box2d.h>

#include <cstdio>

#include "app/AssetCatalog.h"
#include "core/BoardPoints.h"
#include "core/board/GameFunction.h"
#include "core/board/MyControl.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"

namespace {

// Board positions are divided by this before they go to Box2D: x = 300 on the board is x = 10 in
// the physics world.
constexpr float kPtmRatio = 30.0f;
// Shared by every delayed showTips started here, so a later undo or a restart can cancel the one
// still pending.
constexpr int kTipRedisplayTag = 14;

}  // namespace

// In mode 3 each of the two line sets keeps its own history, and undo takes back the last move of
// the active set only. Every other mode uses the first history, whatever activeSet says.
void MyGame::GameBack() {
    if (mode == 3 && activeSet == 2) {
        makeGameBack(history2);
    } else {
        makeGameBack(history);
    }
}

// The last entry of h holds the latest move and the lines it led to; the entry before it holds the
// lines to go back to. That is why two entries are needed: with one, the board is at its start and
// nothing changes.
void MyGame::makeGameBack(std::vector<OneStep>& h) {
    if (h.size() < 2) {
        std::puts("No historical record");
        return;
    }
    // The move is read before dropStep changes the history, since GameBackAction needs it at the
    // very end.
    const int c1 = h.back().moveNum1;
    const int c2 = h.back().moveNum2;
    const int p = h.back().movePoint;
    --stepCount;
    // Must run while lineSprites still holds the grabbed line, because it looks the sprite up by
    // index.
    endGrab();

    if (isShowTips) {
        const bool second = activeSet == 2;
        int& off = second ? offTipCount2 : offTipCount;
        int& index = second ? tipIndex2 : tipIndex;
        removeTip();
        // While the count is above zero an undo only lowers it, and the tip returns when it
        // reaches 0: from 2, the first undo shows nothing and the second schedules showTips. If it
        // is 0 already, the tip index goes back one step instead, but not below 0.
        if (off > 0) {
            --off;
            if (off == 0) {
                isTipWaiting = true;
                runTagged(0.3f, kTipRedisplayTag, [this] { showTips(); });
            }
        } else {
            // A tip still waiting is cancelled first, so quick undos in a row leave one pending
            // showTips, not several.
            if (isTipWaiting) {
                isTipWaiting = false;
                stopActionByTag(kTipRedisplayTag);
            }
            if (index > 0) --index;
            isTipWaiting = true;
            runTagged(0.3f, kTipRedisplayTag, [this] { showTips(); });
        }
    }

    dropStep(h);
    isTouching = false;
    lastTouchLineIndex = -1;
    destroyBand();
    nowLines = h.back().lines;
    // Every point goes back to its plain look, because the undone move may have freed some; the
    // loops below mark again those that still have a line.
    for (engine::Sprite* point : pointSprites) {
        point->setLocalZOrder(1);
        point->setSpriteFrame(AssetCatalog::kPointInit);
    }
    removeSprites(lineSprites);
    if (mode == 2) removeSprites(lineSprites2);

    int restored = -1;
    for (int i = 0; i < static_cast<int>(nowLines.size()); ++i) {
        const LineNumber l = nowLines[i];
        lineSprites.push_back(addBoardLine(l.num1, l.num2, 8, lineFrame));
        markPoint(l.num1, pointFrame, 9);
        markPoint(l.num2, pointFrame, 9);
        if (sameLine(l, {c1, c2})) restored = i;
        // The mirrored lines are added in the same order as their partners, so one index finds
        // both sprites of a pair; endGrab and GameBackAction rely on this.
        if (mode == 2) {
            const int ma = mirrorPoint(l.num1);
            const int mb = mirrorPoint(l.num2);
            lineSprites2.push_back(addBoardLine(ma, mb, 3, lineFrame2));
            markPointUnlessActive(ma, pointFrame2);
            markPointUnlessActive(mb, pointFrame2);
        }
    }
    // The other set's lines did not change, but the reset above also cleared its points, so they
    // are marked again here.
    if (mode == 3) {
        for (const LineNumber& l : nowLines2) {
            markPointUnlessActive(l.num1, pointFrame2);
            markPointUnlessActive(l.num2, pointFrame2);
        }
        // Undoing a move of one set can leave the two sets forming the goal together.
        if (isSolved()) {
            // The shield lasts as long as the wait for GameFinish, so no new move can start in
            // between; the line still springs back during that time.
            addShield(this, 0.5f, 9);
            after(0.5f, [this] { GameFinish(); });
        }
    }
    GameBackAction(c1, c2, p, restored);
}

// Lets go of a held line, if there is one, and forgets the touch. The index is checked against the
// sprites first, as it is -1 when nothing is held.
void MyGame::endGrab() {
    if (touchLineIndex >= 0 && touchLineIndex < static_cast<int>(lineSprites.size())) {
        leaveLineAction(lineSprites[touchLineIndex], false);
        if (mode == 2 && touchLineIndex < static_cast<int>(lineSprites2.size()))
            leaveLineAction(lineSprites2[touchLineIndex], false);
    }
    touchLineIndex = touchPointIndex = flagPointIndex = -1;
    if (control) control->cancelGesture();
}

// Builds the physics band between the line's ends and drags its middle to point p, so that the
// simulation makes it spring back. The sprite at index k is made transparent, not removed, which
// keeps the indices in step with nowLines.
void MyGame::GameBackAction(int c1, int c2, int p, int k) {
    createPhysicalLine(pointPosition(c1), pointPosition(c2));
    lastTouchLineIndex = k;
    if (k >= 0 && k < static_cast<int>(lineSprites.size())) {
        lineSprites[k]->setOpacity(0);
        if (mode == 2 && k < static_cast<int>(lineSprites2.size())) lineSprites2[k]->setOpacity(0);
    }
    // The middle body, or the one just before the centre when the count is even: 11 bodies give
    // index 5, 10 give index 4. The band needs at least two bodies, since the angle is taken from
    // the next one.
    const int middle = (bandBodyCount + 1) / 2 - 1;
    const engine::Vec2 at = pointPosition(p);
    bandBodies[middle]->SetTransform({at.x / kPtmRatio, at.y / kPtmRatio},
                                     bandBodies[middle + 1]->GetAngle());
    // Set only now that the new band exists; makeGameBack cleared isTouching before it destroyed
    // the old one.
    isReleased = true;
    isTouching = true;

    // A fading point where the line was pulled (two in copy mode), as a restart fades them.
    restartPointAction_1(at, pointFrame, 9);
    if (mode == 2) restartPointAction_1(pointPosition(mirrorPoint(p)), pointFrame2, 4);
}

// Works in two stages: the present lines and points fade out, then after restartLineTime GameInit
// sets the board up again and the new ones appear. The shield spans both stages and the extra
// wait.
void MyGame::GameRestart() {
    endGrab();
    if (isTipWaiting) {
        isTipWaiting = false;
        stopActionByTag(kTipRedisplayTag);
    }
    addShield(this, restartLineTime + restartPointTime + restartWaitTime, 9);
    removeTip();
    isTouching = false;
    lastTouchLineIndex = -1;
    destroyBand();
    for (engine::Sprite* point : pointSprites) {
        // The z-order tells whose point it is, 9 for the first set and 4 for the second, so it
        // must be read before it is reset to 1. Separate sprites do the fading, while the point
        // itself turns plain at once.
        if (point->getLocalZOrder() == 9) {
            restartPointAction_1(point->getPosition(), pointFrame, 9);
        } else if (mode != 1 && point->getLocalZOrder() == 4) {
            restartPointAction_1(point->getPosition(), pointFrame2, 4);
        }
        point->setLocalZOrder(1);
        point->setSpriteFrame(AssetCatalog::kPointInit);
    }
    // The fading sprites remove themselves; the board forgets them now.
    for (MyLine* line : lineSprites) {
        // An undo may have left this line at opacity 0; without this it would vanish with no
        // visible fade.
        line->setOpacity(255);
        restartLineAction_1(line);
    }
    lineSprites.clear();
    if (mode != 1) {
        for (MyLine* line : lineSprites2) {
            line->setOpacity(255);
            restartLineAction_1(line);
        }
        lineSprites2.clear();
    }
    after(restartLineTime, [this] {
        for (MyLine* line : goalLineSprites) line->removeFromParent();
        goalLineSprites.clear();
        isRestart = true;
        GameInit();
        // GameInit has already given the points their final look. Each one in use is made plain
        // again and gets its z-order and frame back after restartPointTime, while
        // restartPointAction_2 animates a sprite in its place.
        for (engine::Sprite* point : pointSprites) {
            const int z = point->getLocalZOrder();
            if (z != 9 && z != 4) continue;
            const std::string frame = z == 9 ? pointFrame : pointFrame2;
            point->setLocalZOrder(1);
            point->setSpriteFrame(AssetCatalog::kPointInit);
            engine::Sprite* target = point;
            point->runAction(engine::Sequence::create(engine::DelayTime::create(restartPointTime),
                                                      engine::CallFunc::create([target, frame, z] {
                                                          target->setLocalZOrder(z);
                                                          target->setSpriteFrame(frame);
                                                      })));
            restartPointAction_2(point->getPosition(), frame, z);
        }
        std::vector<bool> ends;
        for (MyLine* line : lineSprites) {
            // An even choice of the end the line starts from: a draw of 0.3 doubles to 0.6 and
            // truncates to 0 (false), 0.7 becomes 1 (true).
            const bool fromEnd2 =
                static_cast<int>(2.0 * engine::Random::shared().nextDouble()) != 0;
            ends.push_back(fromEnd2);
            restartLineAction_2(line, fromEnd2);
        }
        for (std::size_t i = 0; i < lineSprites2.size(); ++i) {
            // In mode 2 a mirrored line takes its partner's choice, so both move as mirror images;
            // otherwise it draws its own.
            const bool fromEnd2 =
                mode == 2 && i < ends.size()
                    ? ends[i]
                    : static_cast<int>(2.0 * engine::Random::shared().nextDouble()) != 0;
            restartLineAction_2(lineSprites2[i], fromEnd2);
        }
    });
}
