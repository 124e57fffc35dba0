#pragma once

#include <memory>

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The board's touch layer: decides what a finger means. In normal and copy mode every touch is
// a drag handed to the board at once; in double mode a touch becomes a drag after `holdTime` of
// holding, and two quick taps (the second begun within `doubleTapTime` of the first's release)
// switch the line sets. One finger at a time: a touch that begins while another finger's
// gesture is in progress is not the board's.
class MyControl : public engine::Layer {
public:
    static std::shared_ptr<MyControl> create(float holdTime, float doubleTapTime);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The system took the finger away (a call, a system gesture): no move and no tap; a band
    // in hand springs back.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Finishes a pending gesture as if the finger were lifted.
    void myOnTouchEnded();
    // Drops the gesture in progress without finishing it: the board has ended the grab itself
    // (an undo, a restart). The finger's further moves and its lift then do nothing.
    void cancelGesture();

    bool isTouchDown() const { return touchDown; }
    bool isWaitingSecondTap() const { return waitSecondTap; }
    bool isBoardTouching() const { return isBoardTouch; }

private:
    bool init(float hold, float doubleTap);
    void checkState();
    void checkNextTime();
    void endTap();

    engine::Vec2 touchLocation;  // the current finger's last location
    bool touchDown = false;      // a finger is down
    int gestureTouchId = -1;     // the finger of the gesture in progress, -1 once it is over
    engine::Vec2 touchStart;     // where the finger went down (double mode)
    bool isBoardTouch = false;   // the finger was handed to the board as a drag
    bool waitSecondTap = false;  // one tap made, a second may follow
    bool isLineTouched = false;  // the board grabbed a line
    float holdTime = 0.1f;       // hold before a double-mode drag
    float doubleTapTime = 0.2f;  // wait for the second tap
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;  // the layer's touches
};
