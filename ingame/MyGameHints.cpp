// Hint mode and the tutorial steps: which hint is current and what it shows, which line and
// point a tutorial step accepts, and how the steps advance. The arrow, the double-tap cue, the
// dimming, the hand and the texts are drawn by HintArrow and TutorialArt.
#include <algorithm>
#include <array>
#include <vector>

#include "app/C.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "ingame/HintArrow.h"
#include "ingame/TutorialArt.h"
#include "widgets/LayerShield.h"

namespace {

// One tutorial step: the line it accepts (-1, -1: none), the point the line may go to, and the
// three points whose bounding box the dimming leaves lit (-1: none).
struct TutorialStep {
    // A step is matched through num1 first: -1 here makes checkLineInHelp refuse every line and
    // tutorialMove return nothing, whatever the other fields hold.
    int num1 = -1;                       // one end of the accepted line
    int num2 = -1;                       // the other end
    int point = -1;                      // the target point
    std::array<int, 3> lit{-1, -1, -1};  // the spotlight points
};

// Steps 1.. of level 1 of each mode (index 0 is step 1).
constexpr std::array<TutorialStep, 5> kNormalSteps = {{{-1, -1, 0, {6, 8, 16}},
                                                       {6, 8, 2, {6, 8, 1}},
                                                       {8, 18, 14, {8, 18, 9}},
                                                       {18, 16, 22, {16, 18, 23}},
                                                       {16, 6, 10, {6, 16, 5}}}};
// The second step's line, 18-21, has the first step's target point, 21, as one of its ends. Both
// steps light the same three points, so the move window stays put between them.
constexpr std::array<TutorialStep, 2> kCopySteps = {
    {{16, 18, 21, {1, 3, 21}}, {18, 21, 23, {1, 3, 21}}}};
// Steps 2 and 3 accept no line: step 2 shows the double-tap cue, and step 3 passes to step 4 by
// timers in makeTutorials. Step 3 still names lit points, because its dimming keeps a window over
// the move area while the lines switch.
constexpr std::array<TutorialStep, 4> kDoubleSteps = {{{6, 8, 12, {6, 8, 11}},
                                                       {-1, -1, -1, {-1, -1, -1}},
                                                       {-1, -1, -1, {6, 8, 16}},
                                                       {16, 18, 12, {16, 18, 13}}}};

// The tables belong to level 1 of each mode: on any other level (the hint tutorial's) no step
// names a line or a point, whatever lines that level's file gives it.
const TutorialStep* stepFor(int mode, int level, int step) {
    if (level != 1 || step < 1) return nullptr;
    const std::size_t i = static_cast<std::size_t>(step - 1);
    if (mode == 1 && i < kNormalSteps.size()) return &kNormalSteps[i];
    if (mode == 2 && i < kCopySteps.size()) return &kCopySteps[i];
    if (mode == 3 && i < kDoubleSteps.size()) return &kDoubleSteps[i];
    return nullptr;
}

}  // namespace

// Turns hint mode on. With no moves made the first tip appears at once; otherwise GameRestart runs
// first and the tip waits 1.35 s. A call while tips are already showing just sets haveWatchTips
// and leaves the board alone.
void MyGame::makeLevelTips() {
    haveWatchTips = true;
    if (isShowTips) return;
    if (stepCount <= 0) {
        showTips();
        return;
    }
    GameRestart();
    after(1.35f, [this] { showTips(); });
}

// Redraws the hint for the present state, so it can be called repeatedly: the old arrow or cue
// goes first. An arrow is drawn when the active set still has a tip and its off count is zero. In
// mode 3, when the active set's tips are used up, the double-tap cue may be drawn instead. In
// other cases nothing is shown.
void MyGame::showTips() {
    isShowTips = true;
    removeTip();
    const bool second = activeSet == 2;
    const std::vector<Tip>& list = second ? tips2 : tips;
    const int index = second ? tipIndex2 : tipIndex;
    const int off = second ? offTipCount2 : offTipCount;
    if (index < static_cast<int>(list.size()) && off == 0) {
        const Tip& tip = list[index];
        // The arrow starts at the middle of the line to be pulled, halfway between its two end
        // points, and ends at the tip's target point.
        const engine::Vec2 a = (pointPosition(tip.num1) + pointPosition(tip.num2)) * 0.5f;
        makeTip(gameBox, a, pointPosition(tip.point), 1.2f);
    } else if (mode == 3) {
        const std::vector<Tip>& other = second ? tips : tips2;
        const int otherIndex = second ? tipIndex : tipIndex2;
        const int otherOff = second ? offTipCount : offTipCount2;
        // The cue needs the active set finished exactly and something left to do in the other.
        // With 3 tips here and index 3, and the other set at index 1 of 2, the cue appears; with
        // the other at 2 of 2 and no off count, both are done and no cue is drawn.
        if (index == static_cast<int>(list.size()) && off == 0 &&
            (otherIndex < static_cast<int>(other.size()) || off > 0 || otherOff > 0)) {
            makeChangeTip();
        }
    }
    isTipWaiting = false;
}

// Both pointers are cleared after the nodes leave their parents, so a second call does nothing and
// no later code touches a removed node.
void MyGame::removeTip() {
    if (tipArrow) tipArrow->removeFromParent();
    tipArrow = nullptr;
    if (tipHand) {
        tipHand->stopAllActions();
        tipHand->removeFromParent();
    }
    tipHand = nullptr;
}

// Overwrites tipArrow without removing an earlier arrow, so removeTip has to run first, as
// showTips does.
void MyGame::makeTip(engine::Node* parent, engine::Vec2 a, engine::Vec2 b, float t) {
    tipArrow = HintArrow::make(parent, a, b, t);
}

// Puts the cue midway between points 2 and 7. The spot is handed over in world space because the
// parent differs: the board layer in a tutorial, gameBox for a hint. It overwrites tipHand, so an
// earlier cue must already have been removed.
void MyGame::makeChangeTip() {
    const engine::Vec2 between = (pointPosition(2) + pointPosition(7)) * 0.5f;
    // A tutorial's cue stands over its dimming on the board layer; a hint's stays on the card,
    // under the HUD's overlays like the hint arrow.
    const bool tutorial = helpStep >= 1;
    tipHand = DoubleTapCue::make(tutorial ? static_cast<engine::Node*>(this) : gameBox,
                                 gameBox->convertToWorldSpace(between), tutorial);
}

// Sets up what one tutorial step shows: hand, text and dimming. The helpers it calls read the
// helpStep field for their delays and windows, not the step argument, so helpStep must already
// hold the same step when this runs.
void MyGame::makeTutorials(int tutorialMode, int step) {
    if (helpStep == 0) return;  // the level was finished meanwhile
    const engine::Vec2 hintButton = gamingLayer->getHintButtonPosition();
    auto handBetween = [this](int from, int to) {
        makeHand(pointPosition(from), pointPosition(to));
    };
    auto text = [this](const char* key) { makeTextTip(C::getStringFromDictionary(key)); };
    // On level 2 of mode 1 the hand points at the hint button, with start and end the same so it
    // presses in place. No step table applies to this level, so the dimming gets no windows, and
    // makeBlackBox adds a hint button to it instead.
    if (tutorialMode == 1 && level == 2) {
        addShield(this, 0.7f, 9);
        makeBlackBox(1, 1);
        makeHand(hintButton, hintButton);
        return;
    }
    if (tutorialMode == 1) {
        if (step == 1) {
            addShield(this, tutorialTime, 9);
            text("normal_step_1");
            makeBlackBox(1, 1);
            // The opening step has no move to wait for and ends by itself after tutorialTime. The
            // callback checks helpStep again because the tutorial may have moved on or ended in
            // the meantime.
            after(tutorialTime, [this] {
                if (helpStep != 1) return;
                helpStep = 2;
                makeTutorials(1, 2);
            });
            return;
        }
        // Hand paths for steps 2 to 5, indexed by step - 2: step 3 uses entry 1 and drags from
        // point 13 to point 14. The hand starts at a point along the line rather than at the ends
        // named in kNormalSteps.
        static constexpr std::array<std::array<int, 2>, 4> kHands = {
            {{7, 2}, {13, 14}, {17, 22}, {11, 10}}};
        static constexpr std::array<const char*, 4> kTexts = {"normal_step_2", "normal_step_3",
                                                              "normal_step_4", "normal_step_5"};
        // Keeps step - 2 within the four entries of both arrays.
        if (step < 2 || step > 5) return;
        addShield(this, 1.0f, 9);
        handBetween(kHands[step - 2][0], kHands[step - 2][1]);
        text(kTexts[step - 2]);
        makeBlackBox(1, step);
        return;
    }
    if (tutorialMode == 2) {
        if (step == 1) {
            addShield(this, 0.8f, 9);
            makeBlackBox(2, 1);
            handBetween(17, 21);
            text("copy_step_1");
        } else if (step == 2) {
            addShield(this, 1.0f, 9);
            makeBlackBox(2, 2);
            // Here the hand starts at the midpoint of 18 and 21, the ends of the line this step
            // accepts, and drags to its target, 23.
            makeHand((pointPosition(21) + pointPosition(18)) * 0.5f, pointPosition(23));
            text("copy_step_2");
        }
        return;
    }
    switch (step) {
        case 1:
            addShield(this, 0.8f, 9);
            makeBlackBox(3, 1);
            handBetween(7, 12);
            text("double_step_1");
            return;
        case 2:
            addShield(this, 1.0f, 9);
            handBetween(13, 13);
            makeBlackBox(3, 2);
            text("double_step_2");
            // The double-tap cue comes 0.9 s after the step begins and is dropped if the step is
            // no longer current by then. Otherwise it would be left over a later step's screen.
            after(0.9f, [this] {
                if (helpStep == 2) makeChangeTip();
            });
            return;
        case 3:
            addShield(this, 2.0f, 9);
            // helpStep changes before makeBlackBox is called, since makeBlackBox reads it to leave
            // out the goal window during the switch. Set afterwards, it would still count as the
            // double-tap step and light nothing.
            helpStep = 3;
            removeTip();
            if (textTip) TutorialArt::slideTextAway(textTip);
            textTip = nullptr;
            if (hand) {
                hand->stopAllActions();
                hand->removeFromParent();
            }
            hand = nullptr;
            makeBlackBox(3, 3);
            // Two timers carry this step: SwitchLine runs at 1.2 s and step 4 begins 0.8 s later,
            // 2.0 s in all. Each checks that helpStep is still 3, so a tutorial that ends in
            // between neither switches the lines nor starts step 4.
            after(1.2f, [this] {
                if (helpStep != 3) return;
                SwitchLine();
                after(0.8f, [this] {
                    if (helpStep != 3) return;
                    helpStep = 4;
                    makeTutorials(3, 4);
                });
            });
            return;
        case 4:
            addShield(this, 1.0f, 9);
            handBetween(17, 12);
            makeBlackBox(3, 4);
            text("double_step_3");
            return;
        default:
            return;
    }
}

// Replaces the current dimming. Windows are gathered for the lit move and the goal box; the
// double-tap step gets neither, the switching step just the move, and a step without a table entry
// dims the whole screen.
void MyGame::makeBlackBox(int tutorialMode, int step) {
    if (blackBox) TutorialArt::fadeBlackBoxAway(blackBox);
    blackBox = nullptr;
    std::vector<TutorialArt::Window> windows;
    const TutorialStep* s = stepFor(tutorialMode, level, step);
    if (s) {
        const bool doubleTap = mode == 3 && helpStep == 2;
        const bool switching = mode == 3 && helpStep == 3;
        if (!doubleTap && s->lit[0] >= 0) {
            auto world = [this](int n) {
                return GameFunction::toPoint(gameBox->convertToWorldSpace(pointPosition(n)));
            };
            const RectF r =
                GameFunction::makeRect(world(s->lit[0]), world(s->lit[1]), world(s->lit[2]));
            windows.push_back(
                TutorialArt::windowAround(engine::Rect(r.origin.x, r.origin.y, r.width, r.height)));
        }
        if (!doubleTap && !switching) {
            // The goal box is tucked under the title bar: its window stops at the bar's foot,
            // so that no slice of the bar shows undimmed.
            const engine::Rect goal = goalBox->getBoundingBox();
            // With a goal box from y 100 to 200 and a bar foot at 180, the window spans 100 to
            // 180: 80 high and centred at 140. If the foot is at or below the box's lower edge,
            // there is nothing left to light and no window is added.
            const float top = std::min(goal.getMaxY(), gamingLayer->getTitleBarFoot());
            if (top > goal.getMinY())
                windows.push_back({{goal.getMidX(), 0.5f * (goal.getMinY() + top)},
                                   {goal.size.width, top - goal.getMinY()}});
        }
    }
    // After step 1 the new dimming waits 0.5 s, longer than the 0.3 s the old one takes to fade
    // away, so the two don't darken the screen together.
    blackBox = TutorialArt::makeBlackBox(this, windows, helpStep == 1 ? 0.0f : 0.5f);
    if (blackBox && tutorialMode == 1 && level == 2 && step == 1) {
        gamingLayer->addHintButton(blackBox);
    }
}

// Takes board points on level 1 and a position used as it stands on other levels, where the target
// is the hint button. On level 1 the fingertip offset is added before the conversion, so it goes
// through gameBox's transform along with the point. A hand already showing is removed first, so
// there is one at a time.
void MyGame::makeHand(engine::Vec2 from, engine::Vec2 to) {
    const bool firstLevel = level == 1;
    engine::Vec2 start = from + TutorialArt::kFingertipOffset;
    engine::Vec2 end = to + TutorialArt::kFingertipOffset;
    if (firstLevel) {
        start = gameBox->convertToWorldSpace(start);
        end = gameBox->convertToWorldSpace(end);
    }
    float firstDelay = 0.9f;
    float pause = 0.9f;
    if (firstLevel) {
        if (helpStep == 1 && (mode == 2 || mode == 3)) firstDelay = 0.6f;
    } else {
        // Away from level 1 the first loop starts after 0.6 s in step 1 and almost at once in
        // later steps, and the rest between loops grows from 0.9 s to 2 s.
        firstDelay = helpStep == 1 ? 0.6f : 0.05f;
        pause = 2.0f;
    }
    if (hand) {
        hand->stopAllActions();
        hand->removeFromParent();
    }
    const bool doubleTap = mode == 3 && firstLevel && helpStep == 2;
    hand = TutorialArt::makeHand(
        this, start, end,
        doubleTap ? TutorialArt::HandLoop::DoubleTap : TutorialArt::HandLoop::Drag, firstDelay,
        pause, mode == 2 ? 300.0f : 200.0f);
}

void MyGame::makeTextTip(const std::string& text) {
    if (textTip) TutorialArt::slideTextAway(textTip);
    textTip = TutorialArt::makeText(this, text, helpStep == 1 ? 0.3f : 0.4f);
}

// Clears the text, hand and dimming of the current step. On level 2 of mode 1 it also moves the
// tutorial on: the first call takes helpStep from 1 to 2, the second ends it with 0 and enables
// the buttons. Elsewhere helpStep is left for the caller to change.
void MyGame::removeTutorials() {
    if (mode == 1 && level == 2) {
        if (helpStep == 1) {
            // This dimming goes at once instead of fading, and clearing the pointer makes the fade
            // further down skip it.
            if (blackBox) blackBox->removeFromParent();
            blackBox = nullptr;
            helpStep = 2;
        } else if (helpStep == 2) {
            helpStep = 0;
            gamingLayer->setButtonEnabled(true);
        }
    }
    if (textTip) TutorialArt::slideTextAway(textTip);
    textTip = nullptr;
    if (hand) {
        hand->stopAllActions();
        hand->removeFromParent();
    }
    hand = nullptr;
    if (blackBox) TutorialArt::fadeBlackBoxAway(blackBox);
    blackBox = nullptr;
}

// True when the line at lineIndex is the one the step asks for. An index outside lineSprites, or a
// step that names no line, gives false, so such a step accepts no line at all.
bool MyGame::checkLineInHelp(int step, int lineIndex) const {
    const TutorialStep* s = stepFor(mode, level, step);
    if (!s || s->num1 < 0 || lineIndex < 0 || lineIndex >= static_cast<int>(lineSprites.size()))
        return false;
    const MyLine* line = lineSprites[lineIndex];
    return sameLine(line->getLineNumber(), {s->num1, s->num2});
}

bool MyGame::checkPointInHelp(int step, int point) const {
    const TutorialStep* s = stepFor(mode, level, step);
    return s && s->point >= 0 && s->point == point;
}

// The current step's move in the form of a Tip, for steps that name both a line and a point. In
// mode 1, step 3 gives 8, 18, 14, while step 1 gives nothing although it has a target point,
// because it names no line.
std::optional<Tip> MyGame::tutorialMove() const {
    const TutorialStep* s = stepFor(mode, level, helpStep);
    if (!s || s->num1 < 0 || s->point < 0) return std::nullopt;
    return Tip{s->num1, s->num2, s->point};
}
