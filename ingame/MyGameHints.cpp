// Hint mode and the tutorial steps: which hint is current and what it shows, which line and
// point a tutorial step accepts, and how the steps advance. The arrow, the double-tap cue, the
// dimming, the hand and the texts are drawn by HintArrow and TutorialArt.
#include <array>

#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "ingame/GamingLayer.h"
#include "ingame/HintArrow.h"
#include "widgets/LayerShield.h"

namespace {

// One tutorial step: the line it accepts (-1, -1: none) and the point the line may go to.
struct TutorialStep {
    int num1 = -1;   // one end of the accepted line
    int num2 = -1;   // the other end
    int point = -1;  // the target point
};

// Steps 1.. of level 1 of each mode (index 0 is step 1).
constexpr std::array<TutorialStep, 5> kNormalSteps = {
    {{-1, -1, 0}, {6, 8, 2}, {8, 18, 14}, {18, 16, 22}, {16, 6, 10}}};
constexpr std::array<TutorialStep, 2> kCopySteps = {{{16, 18, 21}, {18, 21, 23}}};
constexpr std::array<TutorialStep, 4> kDoubleSteps = {
    {{6, 8, 12}, {-1, -1, -1}, {-1, -1, -1}, {16, 18, 12}}};

const TutorialStep* stepFor(int mode, int step) {
    if (step < 1) return nullptr;
    const std::size_t i = static_cast<std::size_t>(step - 1);
    if (mode == 1 && i < kNormalSteps.size()) return &kNormalSteps[i];
    if (mode == 2 && i < kCopySteps.size()) return &kCopySteps[i];
    if (mode == 3 && i < kDoubleSteps.size()) return &kDoubleSteps[i];
    return nullptr;
}

}  // namespace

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

void MyGame::showTips() {
    isShowTips = true;
    removeTip();
    const bool second = activeSet == 2;
    const std::vector<Tip>& list = second ? tips2 : tips;
    const int index = second ? tipIndex2 : tipIndex;
    const int off = second ? offTipCount2 : offTipCount;
    if (index < static_cast<int>(list.size()) && off == 0) {
        const Tip& tip = list[index];
        const engine::Vec2 a = (pointPosition(tip.num1) + pointPosition(tip.num2)) * 0.5f;
        makeTip(gameBox, a, pointPosition(tip.point), 1.2f);
    } else if (mode == 3) {
        const std::vector<Tip>& other = second ? tips : tips2;
        const int otherIndex = second ? tipIndex : tipIndex2;
        const int otherOff = second ? offTipCount : offTipCount2;
        if (index == static_cast<int>(list.size()) && off == 0 &&
            (otherIndex < static_cast<int>(other.size()) || off > 0 || otherOff > 0)) {
            makeChangeTip();
        }
    }
    isTipWaiting = false;
}

void MyGame::removeTip() {
    if (tipArrow) tipArrow->removeFromParent();
    tipArrow = nullptr;
    if (tipHand) {
        tipHand->stopAllActions();
        tipHand->removeFromParent();
    }
    tipHand = nullptr;
}

void MyGame::makeTip(engine::Node* parent, engine::Vec2 a, engine::Vec2 b, float t) {
    tipArrow = HintArrow::make(parent, a, b, t);
}

void MyGame::makeChangeTip() {
    const engine::Vec2 between = (pointPosition(2) + pointPosition(7)) * 0.5f;
    tipHand = DoubleTapCue::make(this, gameBox->convertToWorldSpace(between), helpStep >= 1);
}

void MyGame::makeTutorials(int tutorialMode, int step) {
    if (helpStep == 0) return;  // the level was left or finished meanwhile
    if (tutorialMode == 1 && level == 2) {
        addShield(this, 0.7f, 9);
        // The working copy of the hint button above the dimming.
        auto holder = engine::Node::create();
        blackBox = addChild(std::move(holder), 3);
        gamingLayer->addHintButton(blackBox);
        return;
    }
    if (tutorialMode == 1 && step == 1) {
        addShield(this, tutorialTime, 9);
        after(tutorialTime, [this] {
            if (helpStep != 1) return;
            helpStep = 2;
            makeTutorials(1, 2);
        });
        return;
    }
    if (tutorialMode == 3 && step == 3) {
        addShield(this, 2.0f, 9);
        helpStep = 3;
        removeTip();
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
    }
    const bool firstOfCopyOrDouble = step == 1 && (tutorialMode == 2 || tutorialMode == 3);
    addShield(this, firstOfCopyOrDouble ? 0.8f : 1.0f, 9);
}

void MyGame::removeTutorials() {
    if (mode == 1 && level == 2) {
        if (helpStep == 1) {
            if (blackBox) blackBox->removeFromParent();
            blackBox = nullptr;
            helpStep = 2;
        } else if (helpStep == 2) {
            helpStep = 0;
            gamingLayer->setButtonEnabled(true);
        }
    }
    for (engine::Node** node : {&textTip, &blackBox}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
    if (hand) {
        hand->stopAllActions();
        hand->removeFromParent();
    }
    hand = nullptr;
}

bool MyGame::checkLineInHelp(int step, int lineIndex) const {
    const TutorialStep* s = stepFor(mode, step);
    if (!s || s->num1 < 0 || lineIndex < 0 || lineIndex >= static_cast<int>(lineSprites.size()))
        return false;
    const MyLine* line = lineSprites[lineIndex];
    return sameLine(line->getLineNumber(), {s->num1, s->num2});
}

bool MyGame::checkPointInHelp(int step, int point) const {
    const TutorialStep* s = stepFor(mode, step);
    return s && s->point >= 0 && s->point == point;
}
