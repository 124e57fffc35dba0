/*
 * Sorts one finger's touches into drags and double taps for the board. A touch is claimed by its
 * id, then goes to MyGame at once or, in mode 3, waits for a hold timer; moves and the lift reach
 * the board only if it reported a grabbed line. A lift before the hold timer fires is a tap, and a
 * second timer limits the wait for the next one. Both timers are this layer's scheduled callbacks
 * and are stopped together.
 */
#include "core/board/MyControl.h"

#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "state/GameData.h"

namespace {

constexpr const char* kHoldKey = "checkState";
constexpr const char* kSecondTapKey = "checkNextTime";

}  // namespace

std::shared_ptr<MyControl> MyControl::create(float holdTime, float doubleTapTime) {
    auto control = std::make_shared<MyControl>();
    if (!control->init(holdTime, doubleTapTime)) return nullptr;
    return control;
}

bool MyControl::init(float hold, float doubleTap) {
    holdTime = hold;
    doubleTapTime = doubleTap;
    touchDown = isBoardTouch = waitSecondTap = isLineTouched = false;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_, this);
    return true;
}

bool MyControl::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The board is single-touch: another finger while a gesture is in progress is left
    // unclaimed, so it neither grabs a second line nor takes the gesture over. The HUD's
    // buttons still get it.
    if (gestureTouchId != -1) return false;
    touchDown = true;
    gestureTouchId = touch->getId();
    touchLocation = touch->getLocation();
    if (GameData::getMode() == 3) {
        // Stops the second-tap timer, so waitSecondTap stays set until this touch proves to be a
        // tap or a hold. With a 0.2 s wait, a touch begun 0.15 s after the first release and
        // lifted at 0.22 s still completes the double tap.
        if (waitSecondTap) unscheduleAllCallbacks();
        touchStart = touch->getLocation();
        scheduleOnce([this](float) { checkState(); }, holdTime, kHoldKey);
    } else {
        isBoardTouch = true;
        MyGame* game = MyGame::sharedGame();
        isLineTouched = game && game->onGameTouchBegan(touch->getLocation());
    }
    return true;
}

// The finger has stayed down for the hold time, so the touch is a drag and any earlier tap no
// longer counts. The grab is tested at touchStart, where the finger landed, even if it has drifted
// since.
void MyControl::checkState() {
    isBoardTouch = true;
    waitSecondTap = false;
    MyGame* game = MyGame::sharedGame();
    isLineTouched = game && game->onGameTouchBegan(touchStart);
}

void MyControl::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != gestureTouchId) return;
    // Kept even with no line in hand, because myOnTouchEnded has no touch of its own and releases
    // at this location.
    touchLocation = touch->getLocation();
    if (!isLineTouched) return;
    if (MyGame* game = MyGame::sharedGame()) game->onGameTouchMoved(touch->getLocation());
}

void MyControl::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The lift of a gesture that was already finished (the return from the background) or
    // dropped (an undo) is no tap and no release.
    if (touch->getId() != gestureTouchId) return;
    gestureTouchId = -1;
    touchDown = false;
    touchLocation = touch->getLocation();
    // True also when the drag caught no line, so a long press on an empty spot is not taken for a
    // tap.
    if (isBoardTouch) {
        isBoardTouch = waitSecondTap = false;
        if (isLineTouched) {
            isLineTouched = false;
            if (MyGame* game = MyGame::sharedGame()) game->onGameTouchEnded(touchLocation);
        }
        return;
    }
    endTap();
}

void MyControl::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != gestureTouchId) return;
    // Read first, because cancelGesture clears the flag.
    const bool lineInHand = isLineTouched;
    cancelGesture();
    if (!lineInHand) return;
    if (MyGame* game = MyGame::sharedGame()) game->onGameTouchCancelled();
}

void MyControl::endTap() {
    // Without this the hold timer of a finger already lifted would still fire and grab a line.
    unscheduleAllCallbacks();
    if (waitSecondTap) {
        MyGame* game = MyGame::sharedGame();
        // Any other help step ignores the double tap, but the pair is used up all the same: a
        // third tap counts as a first one.
        if (game && game->getHelpStep() == 0) {
            game->SwitchLine();
        } else if (game && game->getHelpStep() == 2) {
            game->makeTutorials(3, 3);
        }
        waitSecondTap = false;
        return;
    }
    waitSecondTap = true;
    scheduleOnce([this](float) { checkNextTime(); }, doubleTapTime, kSecondTapKey);
}

void MyControl::checkNextTime() {
    waitSecondTap = false;
}

void MyControl::myOnTouchEnded() {
    if (!touchDown) return;
    touchDown = false;
    gestureTouchId = -1;
    if (!isBoardTouch) {
        endTap();
        return;
    }
    isBoardTouch = waitSecondTap = false;
    if (isLineTouched) {
        isLineTouched = false;
        if (MyGame* game = MyGame::sharedGame()) game->onGameTouchEnded(touchLocation);
    }
}

void MyControl::cancelGesture() {
    if (!touchDown) return;
    // A pending hold would otherwise call checkState later and start a drag for the dropped
    // gesture. A tap whose finger is already up is not affected, since touchDown is false then and
    // the method has returned.
    unscheduleAllCallbacks();
    touchDown = isBoardTouch = isLineTouched = waitSecondTap = false;
    gestureTouchId = -1;
}
