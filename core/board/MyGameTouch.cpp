// The drag of a line, the release that makes (or refuses) the move, and the switch of line sets.
#include <box2d/box2d.h>

#include <cstdio>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/BoardPoints.h"
#include "core/board/GameFunction.h"
#include "core/board/MyControl.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Renderer.h"

namespace {

// Turns a finger's drag into a move on the board. A grab builds the band, marker and mouse joint;
// moves only retarget the joint and pick a point, while update steps the world as long as
// isTouching holds. The release passes checkRight and then the rules, and ends in pullAccepted or
// pullRejected. touchLineIndex and touchPointIndex carry the choice between these calls, with -1
// for none. SwitchLine cuts a drag short and exchanges the two line sets, whose sprites and line
// numbers must stay in the same order.
constexpr float kPtmRatio = 30.0f;  // design units per physics metre
constexpr int kMarkerHaloTag = 13;
// GameFinish stops the same delayed action through its own constant in MyGameFinish.cpp, so the
// two numbers must stay equal.
constexpr int kTipRedisplayTag = 14;

// Has to use the same ratio as the band code, which converts body positions back to design units:
// 60 units become 2 metres here and 60 units again there.
b2Vec2 toMetres(engine::Vec2 v) {
    return {v.x / kPtmRatio, v.y / kPtmRatio};
}

// Takes a touch marker off the board, its halo first: a node leaving with children lists them
// on the way out, and a release should make nothing.
void removeMarker(engine::Sprite*& marker) {
    // Null is accepted because pullAccepted passes touchMarker2 in every mode, though it is
    // created only in mode 2.
    if (!marker) return;
    if (engine::Node* halo = marker->getChildByTag(kMarkerHaloTag)) halo->removeFromParent();
    marker->removeFromParent();
    marker = nullptr;
}

}  // namespace

// A missing picture gives an empty sprite, so callers get a marker to move either way. The halo
// starts at triple size and invisible, and closes in on the marker within 0.3 seconds. gameBox
// takes ownership; the returned pointer must be cleared when the marker is removed.
engine::Sprite* MyGame::addTouchMarker(const std::string& frame, engine::Vec2 at, int z) {
    auto marker = engine::Sprite::createWithSpriteFrameName(frame);
    if (!marker) marker = engine::Sprite::create();
    marker->setPosition(at);
    auto halo = engine::Sprite::createWithSpriteFrameName(frame);
    if (!halo) halo = engine::Sprite::create();
    const engine::Size size = marker->getContentSize();
    halo->setPosition(0.5f * size.width, 0.5f * size.height);
    halo->setScale(3.0f);
    halo->setOpacity(0);
    halo->runAction(engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f),
                                          engine::FadeTo::create(0.3f, 255)));
    marker->addChild(std::move(halo), -1, kMarkerHaloTag);
    return gameBox->addChild(std::move(marker), z);
}

bool MyGame::onGameTouchBegan(engine::Vec2 screen) {
    if (isLocked) {
        ++touchStats.refusedGrabs;
        return false;
    }
    const engine::Vec2 location = gameBox->convertToNodeSpace(screen);
    touchLineIndex = GameFunction::checkTouchInLine(location, lineSprites);
    if (touchLineIndex == -1 || (helpStep >= 1 && !checkLineInHelp(helpStep, touchLineIndex))) {
        touchLineIndex = -1;
        ++touchStats.refusedGrabs;
        return false;
    }
    MyLine* line = lineSprites[touchLineIndex];
    // Comes before lastTouchLineIndex changes, because createPhysicalLine uses the old index to
    // give the previously grabbed line its full opacity back.
    createPhysicalLine(line->getV1(), line->getV2());
    lastTouchLineIndex = touchLineIndex;
    touchLineAction(line);
    if (mode == 2) touchLineAction(lineSprites2[touchLineIndex]);

    touchMarker = addTouchMarker(pointFrame, location, 12);
    if (mode == 2) {
        // Reflects the height about the middle row: with the row at 300, a touch at 420 puts the
        // second marker at 180.
        const engine::Vec2 mirror{location.x, 2.0f * middleRowY() - location.y};
        touchMarker2 = addTouchMarker(pointFrame2, mirror, 6);
    }
    // The marker must exist by now, since the touch body stores its pointer as user data.
    createBodyAndJoint(location);
    isTouching = true;
    ++touchStats.grabs;
    // This move may solve the level, and the finish's light sweep is most often the run's first
    // clip: the renderer builds what clipping needs while the finger moves.
    if (engine::Renderer* renderer = engine::Director::getInstance().getRenderer())
        renderer->prepareClipping();
    return true;
}

// Steers the drag by setting the joint's target; the marker itself is moved in update. Once a
// release has destroyed the joint, further moves are ignored.
void MyGame::onGameTouchMoved(engine::Vec2 screen) {
    if (touchLineIndex < 0 || !mouseJoint) return;
    const engine::Vec2 location = gameBox->convertToNodeSpace(screen);
    const MyLine* line = lineSprites[touchLineIndex];
    bool found = false;
    for (int i = 0; i < kPointCount; ++i) {
        const engine::Vec2 at = pointPosition(i);
        if (location.distance(at) > C::getTouchPointMaxDis()) continue;
        bool counts = true;
        // In normal play the grabbed line's own two ends do not count as targets. During a
        // tutorial step checkPointInHelp decides for every point, own ends included.
        if (i == line->getNum1() || i == line->getNum2() || helpStep != 0) {
            counts = helpStep > 0 && checkPointInHelp(helpStep, i);
        }
        if (!counts) continue;
        // Acts on arrival only, so small movements within one point's range do not restart the
        // marker's action.
        if (i != touchPointIndex) {
            touchPointIndex = i;
            mouseJoint->SetTarget(toMetres(at));
            touchPointAction(touchMarker);
            if (mode == 2 && touchMarker2) touchPointAction(touchMarker2);
        }
        found = true;
    }
    if (!found) {
        if (touchPointIndex != -1) {
            touchPointIndex = -1;
            leavePointAction(touchMarker);
            if (mode == 2 && touchMarker2) leavePointAction(touchMarker2);
        }
        mouseJoint->SetTarget(toMetres(location));
    }
    // With three bodies this is index 1, the one between the fixed ends. It is put straight under
    // the finger, so the band starts its return from there on release.
    const int middle = (bandBodyCount + 1) / 2 - 1;
    if (middle >= 0 && middle + 1 < static_cast<int>(bandBodies.size())) {
        bandBodies[middle]->SetTransform(toMetres(location), bandBodies[middle + 1]->GetAngle());
    }
    // Setting each joint to its present length keeps the springs slack during the drag. After
    // release, update shortens them to bandRestLength at most, which pulls the band back.
    for (std::size_t i = 0; i < bandJoints.size(); ++i) {
        const b2Vec2 d = bandBodies[i + 1]->GetPosition() - bandBodies[i]->GetPosition();
        bandJoints[i]->SetLength(d.Length());
    }
}

// Decides whether the release may go to the rules, and forgets the chosen point when it may not.
bool MyGame::checkRight() {
    if (touchPointIndex == -1) {
        flagPointIndex = -1;
        return false;
    }
    if (!wrongFlags.empty()) {
        touchPointIndex = flagPointIndex = -1;
        return false;
    }
    // The flags are computed from the marker's position, which trails the finger on its spring. A
    // quick release can come before the marker reaches the point, so the lines are checked again
    // from the point itself.
    const Point2f q = GameFunction::toPoint(pointPosition(touchPointIndex));
    const MyLine* line = lineSprites[touchLineIndex];
    const LinePoint l1{q, GameFunction::toPoint(line->getV1())};
    const LinePoint l2{q, GameFunction::toPoint(line->getV2())};
    if (!GameFunction::checkLineRight(l1, l2, lineSprites, touchLineIndex).empty()) {
        touchPointIndex = flagPointIndex = -1;
        return false;
    }
    return true;
}

// Leaves isTouching set on purpose of the return swing: update keeps stepping the world and, with
// isReleased true, draws the band instead of the drag previews.
void MyGame::pullRejected() {
    isReleased = true;
    destroyTouchBody();
    removeMarker(touchMarker);
    if (dragLine1 && dragLine2) {
        dragLine1->removeFromParent();
        dragLine2->removeFromParent();
        dragLine1 = dragLine2 = nullptr;
    }
    leaveLineAction(lineSprites[touchLineIndex], false);
    if (mode == 2) {
        removeMarker(touchMarker2);
        for (MyLine** l : {&dragLine1b, &dragLine2b}) {
            if (*l) (*l)->removeFromParent();
            *l = nullptr;
        }
        leaveLineAction(lineSprites2[touchLineIndex], false);
    }
    removeWrongFlags();
    ++touchStats.rejectedMoves;
}

void MyGame::onGameTouchEnded(engine::Vec2) {
    if (touchLineIndex < 0 || touchLineIndex >= static_cast<int>(lineSprites.size())) return;
    if (!checkRight()) {
        pullRejected();
        return;
    }
    // touchLineIndex was found in lineSprites but is used here with nowLines, so both lists must
    // hold the same line at each index.
    const PullRequest request{mode, nowLines, touchLineIndex, touchPointIndex};
    if (!rules->applyPull(request, pullResult)) {
        // The board's own check passed but the rules refuse (an own end reached in a
        // tutorial): the band springs back like any refused pull.
        touchPointIndex = flagPointIndex = -1;
        pullRejected();
        return;
    }
    pullAccepted(pullResult);
}

// A cancelled touch never makes a move, even with the finger over a valid point.
void MyGame::onGameTouchCancelled() {
    if (touchLineIndex < 0 || touchLineIndex >= static_cast<int>(lineSprites.size())) return;
    touchPointIndex = flagPointIndex = -1;
    pullRejected();
}

// Applies a move the rules have accepted. Clearing isTouching stops update from stepping or
// drawing the band, so there is no swing back as after a refusal.
void MyGame::pullAccepted(const PullResult& result) {
    MySound::playEffect(AssetCatalog::kSoundTouchEndCorrect);
    isReleased = true;
    if (level == 1) removeTip();
    isTouching = false;
    destroyTouchBody();
    removeMarker(touchMarker);
    removeMarker(touchMarker2);
    removeDragLines();

    const int p = touchPointIndex;
    const int a = result.moveNum1;
    const int b = result.moveNum2;
    markPoint(p, pointFrame, 9);
    if (mode == 2) markPointUnlessActive(mirrorPoint(p), pointFrame2);
    leaveLineAction(lineSprites[touchLineIndex], true);
    if (mode == 2) leaveLineAction(lineSprites2[touchLineIndex], true);

    // The sprites follow the rules' answer: the pulled line and the line P cut go, the others
    // keep their order, and a sprite is made for every new line.
    std::size_t kept = 0;
    for (int i = 0; i < static_cast<int>(lineSprites.size()); ++i) {
        if (i == touchLineIndex || i == result.splitIndex) {
            lineSprites[i]->removeFromParent();
        } else {
            lineSprites[kept++] = lineSprites[i];
        }
    }
    lineSprites.resize(kept);
    if (static_cast<int>(lineSprites.size()) != result.keptCount) {
        engine::logError("board: the kept lines disagree with the rules' answer");
    }
    // The first keptCount entries belong to the sprites kept above, so only the rest need new
    // ones. Appending them in order keeps lineSprites and nowLines index for index.
    for (std::size_t i = static_cast<std::size_t>(result.keptCount); i < result.lines.size(); ++i) {
        const LineNumber& l = result.lines[i];
        lineSprites.push_back(addBoardLine(l.num1, l.num2, 8, lineFrame));
    }
    nowLines = result.lines;

    if (mode == 2) {
        removeSprites(lineSprites2);
        for (const LineNumber& m : result.mirrorLines) {
            lineSprites2.push_back(addBoardLine(m.num1, m.num2, 3, lineFrame2));
            markPointUnlessActive(m.num1, pointFrame2);
            markPointUnlessActive(m.num2, pointFrame2);
        }
    }

    std::vector<OneStep>& record = (mode == 3 && activeSet != 1) ? history2 : history;
    recordStep(record, nowLines, a, b, p);

    if (isShowTips) {
        const bool second = activeSet == 2;
        int& off = second ? offTipCount2 : offTipCount;
        int& index = second ? tipIndex2 : tipIndex;
        const std::vector<Tip>& list = second ? tips2 : tips;
        // A count above zero means the player has left the hinted path; further moves only raise
        // it and the tip index stays put. At zero, a move matching list[index] advances to the
        // next tip, and any other sets the count to 1.
        if (off > 0) {
            ++off;
        } else {
            if (isTipWaiting) {
                isTipWaiting = false;
                stopActionByTag(kTipRedisplayTag);
            }
            const bool onPath = tipHand == nullptr && index < static_cast<int>(list.size()) &&
                                list[index].matches(a, b, p);
            if (onPath) {
                ++index;
                showTips();
            } else {
                removeTip();
                ++off;
            }
        }
    }

    // Reset only now, because the sprite, history and tip steps above still depend on these
    // indices.
    touchPointIndex = flagPointIndex = touchLineIndex = -1;
    ++stepCount;
    ++touchStats.acceptedMoves;
    char event[64];
    std::snprintf(event, sizeof event, "move %d %d %d %d %d", mode, level, a, b, p);
    engine::EventLog::emit(event);

    if (helpStep > 0) {
        const int last = mode == 1 ? 5 : mode == 2 ? 2 : 4;
        if (helpStep == last) {
            removeTutorials();
        } else {
            ++helpStep;
            makeTutorials(mode, helpStep);
        }
    }
    if (isSolved()) {
        if (helpStep <= 0) {
            GameFinish();
        } else {
            // A tutorial's finish is delayed, so the board is locked at once to refuse grabs
            // during those 0.35 seconds.
            helpStep = 0;
            isLocked = true;
            after(0.35f, [this] { GameFinish(); });
        }
    }
}

void MyGame::SwitchLine() {
    if (isLocked) return;
    if (isShowTips) {
        if (isTipWaiting) {
            isTipWaiting = false;
            stopActionByTag(kTipRedisplayTag);
        }
        removeTip();
        // The tip returns after the sets have changed places. The flag and tag let a move, another
        // switch or the finish cancel it while it waits.
        isTipWaiting = true;
        runTagged(0.3f, kTipRedisplayTag, [this] { showTips(); });
    }
    addShield(this, 0.5f, 9);
    if (lastTouchLineIndex != -1 && lastTouchLineIndex < static_cast<int>(lineSprites.size())) {
        lineSprites[lastTouchLineIndex]->setOpacity(255);
    }
    // After the swap this index would point into the other set, so it is dropped.
    lastTouchLineIndex = -1;
    isTouching = false;
    touchLineIndex = -1;
    destroyBand();

    activeSet = activeSet == 1 ? 2 : 1;
    // t is the art of the set becoming active, u that of the set stepping back, which gets the
    // light pictures. Going from set 1 to 2, t is artIndex2 and u is artIndex.
    const int t = activeSet == 1 ? artIndex : artIndex2;
    const int u = activeSet == 1 ? artIndex2 : artIndex;
    pointFrame = pointFrames[t];
    lineFrame = lineFrames[t];
    ringFrame = ringFrames[t];
    pointFrame2 = pointLightFrames[u];
    lineFrame2 = lineLightFrames[u];
    ringFrame2 = ringLightFrames[u];

    // The lists are not swapped yet: lineSprites is still the set going to the back, and
    // lineSprites2 the one coming forward.
    for (MyLine* line : lineSprites) {
        line->setLocalZOrder(3);
        line->setSpriteFrame(lineFrame2);
    }
    for (MyLine* line : lineSprites2) {
        line->setLocalZOrder(8);
        line->setSpriteFrame(lineFrame);
    }
    // Every point is cleared first, then the new active set's ends are marked before the other
    // set's, so that a point used by both shows as active.
    for (engine::Sprite* point : pointSprites) {
        point->setLocalZOrder(1);
        point->setSpriteFrame(AssetCatalog::kPointInit);
    }
    for (const MyLine* line : lineSprites2) {
        markPoint(line->getNum1(), pointFrame, 9);
        markPoint(line->getNum2(), pointFrame, 9);
    }
    for (const MyLine* line : lineSprites) {
        markPointUnlessActive(line->getNum1(), pointFrame2);
        markPointUnlessActive(line->getNum2(), pointFrame2);
    }
    std::swap(nowLines, nowLines2);
    std::swap(lineSprites, lineSprites2);
    ++touchStats.switches;
    switchAction();
}

void MyGame::checkOnTouchEnded() {
    if (control) control->myOnTouchEnded();
}
