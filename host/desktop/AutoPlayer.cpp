/*
 * Plays the running board by turning its hints into synthetic touches, one small step per frame. A
 * phase machine drives it: Ready inspects the screen and starts at most one action, the other
 * phases carry that action through over later frames, and each ends by handing back to Ready.
 * Ready checks overlays before the board, so a move starts only when no dialog or shield is in the
 * way. A move records its path, target and the accepted-move count at the start, and the later
 * phases read them back to judge the result. The phases share one frame counter, so a phase that
 * starts another must leave that counter as the next one expects it.
 */
#include "host/desktop/AutoPlayer.h"

#include <cmath>

#include "app/C.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/UnlockBox.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kHoldFrames = 9;            // a little over the double mode's 0.1 s hold
constexpr int kMoveFrames = 8;            // steps of the finger from the line to the point
constexpr int kSettlePatience = 240;      // frames to wait for the marker to settle
constexpr int kVideoPatience = 900;       // frames to wait for a watched video to report back
constexpr float kSettledDistance = 1.0f;  // units from the point that count as arrived
constexpr float kSettledSpeed = 6.0f;     // units per second that count as resting

// A timed shield directly on `parent` (the board's and the HUD's own shields).
bool hasShield(const engine::Node* parent) {
    // Looks at direct children only, so a shield deeper in the tree goes unnoticed; a null parent
    // counts as having none.
    if (!parent) return false;
    for (const auto& child : parent->getChildren()) {
        if (dynamic_cast<const LayerShield*>(child.get())) return true;
    }
    return false;
}

// The half unit of tolerance absorbs rounding left by a finished action. A null node counts as not
// at rest, so callers keep waiting.
bool atRest(const engine::Node* node, engine::Vec2 where) {
    return node && node->getNumberOfRunningActions() == 0 &&
           node->getPosition().distance(where) < 0.5f;
}

}  // namespace

// Takes a point in the dispatcher's world space, not in a node's own. Each down needs a matching
// up with the same touch id, which differs from the 0 the host uses for mouse and script.
void AutoPlayer::touchDown(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchBegan(kTouchId, at);
}
void AutoPlayer::touchMove(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchMoved(kTouchId, at);
}
void AutoPlayer::touchUp(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchEnded(kTouchId, at);
}

// Records the failure without touching the phase: the caller must bring the machine back to Ready
// itself if it had left it.
void AutoPlayer::refuse(std::string why) {
    ++stats_.refused;
    problem_ = std::move(why);
}

// Guards board moves only. It is false while a finish box or video offer is open, so those must be
// handled before it is asked. The last test waits for the game box to be back at its home, since
// touch points are computed from where the box is now.
bool AutoPlayer::boardReady(const MyGame& game) const {
    const GamingLayer* hud = game.getGamingLayer();
    if (game.getIsLocked() || !hud || hud->getFinishBox() || WatchVideoBox::sharedBox()) {
        return false;
    }
    if (hasShield(&game) || hasShield(hud)) return false;
    if (game.getIsTouching() && !game.getIsReleased()) return false;
    return atRest(game.getGameBox(), hud->getGameBoxHome());
}

// Taps the centre of the button, down and up within the same step, then spends ten steps in
// Pressing so the button can act before Ready looks again. On null it returns false and leaves the
// phase alone, so the search is repeated on the next frame.
bool AutoPlayer::pressButton(engine::Node* button) {
    if (!button) return false;
    const engine::Size s = button->getContentSize();
    const engine::Vec2 at = button->convertToWorldSpace({0.5f * s.width, 0.5f * s.height});
    touchDown(at);
    touchUp(at);
    phase_ = Phase::Pressing;
    wait_ = 10;
    return true;
}

bool AutoPlayer::answerUnlock() {
    UnlockBox* dialog = UnlockBox::sharedLayer();
    if (!dialog) {
        unlockPaid_ = false;
        return false;
    }
    // Keeps the caller waiting while a paid dialog is still on screen and prevents a second
    // payment. The paid flag is cleared only once the dialog is gone; the blocked reason is never
    // cleared here.
    if (unlockPaid_ || !blocked_.empty()) return true;
    const engine::Sprite* box = dialog->getBox();
    // The button is not pressed until the box has finished its actions and stands at exactly full
    // size.
    if (!box || box->getNumberOfRunningActions() != 0 || box->getScale() != 1.0f) return true;
    const std::string price = std::to_string(C::kUnlockGold);
    const std::string gold = std::to_string(GameData::getGold());
    const std::string mode = std::to_string(GameData::getMode());
    MyButton* pay = dialog->getUnlockButton();
    if (pay && pay->isEnabled()) {
        engine::logInfo("autoplay: unlocking mode " + mode + " for " + price + " of " + gold +
                        " coins");
        unlockPaid_ = true;
        ++stats_.unlocks;
        pressButton(pay);
    } else {
        const int free = GameData::getMode() == 2 ? C::kCopyFreeLevel : C::kDoubleFreeLevel;
        blocked_ = "mode " + mode + " is locked after level " + std::to_string(free) +
                   ": unlocking it costs " + price + " coins and there are only " + gold;
        problem_ = blocked_;
    }
    return true;
}

// Turns a hint into a finger path and puts the finger down. The hint names a line by its two
// numbers, so the line's index has to be looked up first. If there is no such line, no touch is
// made and the phase stays Ready.
void AutoPlayer::planMove(MyGame& game, const Tip& tip) {
    const std::vector<MyLine*>& lines = game.getLineSprites();
    int index = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (sameLine(lines[i]->getLineNumber(), {tip.num1, tip.num2})) index = i;
    }
    if (index < 0) {
        refuse("the hint names a line that is not on the board");
        return;
    }
    // The grab spot and the point's position are in the game box's coordinates; both go through
    // the box to world space, where touches are sent.
    const engine::Vec2 grab = GameFunction::grabSpot(lines, index);
    engine::Node* box = game.getGameBox();
    from_ = box->convertToWorldSpace(grab);
    to_ = box->convertToWorldSpace(game.getPointSprites()[tip.point]->getPosition());
    // Taken before the touch, so that Judging can recognise this move by the count having grown.
    movesDone_ = game.getTouchStats().acceptedMoves;
    expectedSet_ = tip.point;  // the target, checked while settling
    ++stats_.touches;
    touchDown(from_);
    // Mode 3 must hold the finger still before dragging. Both branches enter Moving with the
    // counter at 0: directly here, or after Holding has counted down from 9.
    if (game.getMode() == 3) {
        phase_ = Phase::Holding;
        wait_ = kHoldFrames;
    } else {
        phase_ = Phase::Moving;
        wait_ = 0;
    }
}

// Makes only the first touch of the double tap, on point 12; Tapping does the rest. Here the
// expected value is a set number, 1 or 2, whereas planMove stores a point index in the same field.
void AutoPlayer::doubleTap(MyGame& game) {
    const engine::Vec2 at =
        game.getGameBox()->convertToWorldSpace(game.getPointSprites()[12]->getPosition());
    from_ = at;
    expectedSet_ = game.getActiveSet() == 1 ? 2 : 1;
    touchDown(at);
    phase_ = Phase::Tapping;
    wait_ = 0;
}

void AutoPlayer::step() {
    MyGame* game = MyGame::sharedGame();
    if (!game || !game->isRunning()) return;
    // Done before the switch so that a finish is counted whatever phase the player is in.
    if (game->getTouchStats().finishes > finishesSeen_) {
        stats_.levelsSolved += game->getTouchStats().finishes - finishesSeen_;
        finishesSeen_ = game->getTouchStats().finishes;
    }
    const engine::Size size = C::getSize();
    GamingLayer* hud = game->getGamingLayer();

    switch (phase_) {
        case Phase::Ready: {
            if (hasShield(game)) return;
            if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) {
                if (!atRest(offer->getBox(), {0.5f * size.width, 0.5f * size.height})) return;
                engine::Node* box = offer->getBox();
                // Watch is pressed once per offer. While the offer then stays open, each Ready
                // frame at rest adds to the wait, and past 900 of them the offer is declined so
                // play cannot hang on a video that never reports back.
                if (answer_ == VideoAnswer::Watch && !videoWatched_) {
                    videoWatched_ = true;
                    videoWait_ = 0;
                    ++stats_.videoAnswers;
                    pressButton(box->getChildByName("watch"));
                } else if (answer_ == VideoAnswer::Decline || ++videoWait_ > kVideoPatience) {
                    ++stats_.videoAnswers;
                    pressButton(box->getChildByName("not_watch"));
                }
                return;
            }
            // Reached only with no offer open, so the next offer gets its own press of the watch
            // button.
            videoWatched_ = false;
            if (answerUnlock()) return;
            if (hud && hud->getFinishBox()) {
                engine::Sprite* box = hud->getFinishBox();
                if (box->getNumberOfRunningActions() == 0 && box->getScale() == 1.0f &&
                    hud->getContinueButton()) {
                    ++stats_.continues;
                    pressButton(hud->getContinueButton());
                }
                return;
            }
            // The hint overlay: in the hint tutorial its coin hint is free; otherwise close it.
            if (GameHintLayer* hints = GameHintLayer::sharedLayer()) {
                const engine::Node* panel = hints->getPanel();
                if (!hints->isClosing() && hints->getNumberOfRunningActions() == 0 &&
                    (!panel || panel->getNumberOfRunningActions() == 0)) {
                    pressButton(game->getHelpStep() == 2 ? hints->getCoinButton()
                                                         : hints->getCloseButton());
                }
                return;
            }
            if (hud && hud->getModeHelpNoButton()) {
                pressButton(hud->getModeHelpNoButton());
                return;
            }
            if (!boardReady(*game)) return;
            // The hint tutorial waits for the hint button, shown above its dimming.
            if (game->getMode() == 1 && game->getLevel() == 2 && game->getHelpStep() == 1) {
                if (engine::Node* box = game->getBlackBox()) {
                    for (const auto& child : box->getChildren()) {
                        if (dynamic_cast<MyButton*>(child.get())) {
                            pressButton(child.get());
                            break;
                        }
                    }
                }
                return;
            }
            // A first level's tutorial: follow its hand, the one move its step accepts; at the
            // double-tap step of double mode, double-tap; the other steps go on by themselves.
            if (game->getLevel() == 1 && game->getHelpStep() >= 1) {
                if (const std::optional<Tip> move = game->tutorialMove()) {
                    planMove(*game, *move);
                } else if (game->getMode() == 3 && game->getHelpStep() == 2) {
                    doubleTap(*game);
                }
                return;
            }
            const int set = game->getActiveSet();
            // The history is expected to hold one entry before any move, so its size less one is
            // the number of moves made. With 3 entries, done is 2 and the hint at index 2, the
            // third, is next. A refused move that adds no entry leads to the same hint again.
            const std::size_t done =
                (set == 2 ? game->getHistory2() : game->getHistory()).size() - 1;
            if (done < game->getTips(set).size()) {
                planMove(*game, game->getTips(set)[done]);
                return;
            }
            // The set in use has no hint left. Switching is worthwhile only if the other set still
            // has some; otherwise the player waits.
            if (game->getMode() == 3) {
                const int other = set == 1 ? 2 : 1;
                const std::size_t otherDone =
                    (other == 2 ? game->getHistory2() : game->getHistory()).size() - 1;
                if (otherDone < game->getTips(other).size()) doubleTap(*game);
            }
            return;
        }
        case Phase::Holding:
            if (--wait_ <= 0) phase_ = Phase::Moving;
            return;
        case Phase::Moving: {
            // Checked once, before the finger first moves. Lifting the finger matters: boardReady
            // refuses to start a move while a touch is held.
            if (wait_ == 0 && game->getTouchLineIndex() < 0) {
                // The board did not take the line: let go.
                touchUp(from_);
                refuse("the touch grabbed no line");
                phase_ = Phase::Ready;
                return;
            }
            // Counting up first makes the steps run from 1/8 to 8/8 of the path, so the last one
            // lands exactly on the target.
            ++wait_;
            const float k = static_cast<float>(wait_) / static_cast<float>(kMoveFrames);
            touchMove(from_ + (to_ - from_) * k);
            if (wait_ >= kMoveFrames) {
                phase_ = Phase::Settling;
                patience_ = kSettlePatience;
            }
            return;
        }
        case Phase::Settling: {
            // Here the expected value is the hint's point index. The marker must have snapped to
            // that point, be near it and be slow, since it trails the finger.
            const bool onTarget = game->getTouchPointIndex() == expectedSet_;
            const bool settled = onTarget &&
                                 game->markerDistanceToSnappedPoint() < kSettledDistance &&
                                 game->markerSpeed() < kSettledSpeed;
            // The finger is lifted even when patience runs out, and the board's answer decides
            // whether the move counted.
            if (settled || --patience_ <= 0) {
                touchUp(to_);
                phase_ = Phase::Judging;
                // Judging then runs on the next step, after the board has had a frame to process
                // the lift.
                wait_ = 1;
            }
            return;
        }
        case Phase::Judging:
            if (--wait_ > 0) return;
            if (game->getTouchStats().acceptedMoves > movesDone_) {
                ++stats_.moves;
            } else {
                refuse("the board refused the move");
            }
            phase_ = Phase::Ready;
            return;
        case Phase::Tapping:
            // With the first touch at frame 0, the finger lifts at 2, lands again at 5 and lifts
            // at 7. The second lift leads to Switching, which allows 120 frames for the set to
            // change.
            ++wait_;
            if (wait_ == 2) touchUp(from_);
            if (wait_ == 5) touchDown(from_);
            if (wait_ == 7) {
                touchUp(from_);
                phase_ = Phase::Switching;
                patience_ = 120;
            }
            return;
        case Phase::Switching:
            if (game->getActiveSet() == expectedSet_) {
                ++stats_.switches;
                phase_ = Phase::Ready;
            } else if (--patience_ <= 0) {
                // Giving up returns to Ready, where an unchanged board leads to another double
                // tap.
                refuse("the double tap did not switch the sets");
                phase_ = Phase::Ready;
            }
            return;
        case Phase::Pressing:
            if (--wait_ <= 0) phase_ = Phase::Ready;
            return;
    }
}
