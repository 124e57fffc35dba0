#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// The start scene's mode carousel: a ring of the three mode illustrations (1, 2, 3, 1...) made
// of two sprites, the page in the middle and one neighbour whose picture follows the drag
// direction. The neighbour rests a side offset away at half size, transparent, and grows and
// fades in as it nears the middle. Touches are the start scene's: it feeds the position, the
// motion and the end of a drag, and reads the middle mode and the tapped flag.
class MyPage : public engine::Node {
public:
    static std::shared_ptr<MyPage> create();

    // Fills the carousel for `mode` in the middle. Called once, right after create.
    void createPage(int mode, engine::Vec2 centre, float sideOffset, float switchThreshold,
                    float tapTolerance);

    // The mode of the middle page.
    int getNowPage() const;
    // Half the first sprite's width at its current scale.
    float getR() const;

    void beganAction(engine::Vec2 touch);
    void moveAction(float dx);
    // True when the middle page changed; a short touch on the page sets the tapped flag.
    bool endAction(float totalDx);
    // A touch taken away (a call, a system gesture): the ring settles back as after a release
    // short of the threshold, and it is no tap.
    void cancelAction();
    void scrollLeft();
    void scrollRight();
    bool isTapped() const { return tapped; }

    // ---- for tests ----------------------------------------------------------------------------
    engine::Sprite* getMiddleSprite() const;
    engine::Sprite* getSideSprite() const;
    int getSideMode() const { return modeOf(side()); }
    int getFirstMode() const { return firstMode; }
    int getSecondMode() const { return secondMode; }
    float getSlideTime() const { return slideTime; }

private:
    // P in the middle slot and S beside it, by the middle tag.
    engine::Sprite* middle() const;
    engine::Sprite* side() const;
    int modeOf(const engine::Sprite* sprite) const;
    void showMode(engine::Sprite* sprite, int mode);

    void updatePosition(float dx);
    void updateScaleAndOpacity(engine::Sprite* sprite);
    void updateFirstTexture(int mode);
    void updateSecondTexture(int mode);
    // Moves, scales (1.0 grown, 0.5 shrunk) and fades over the slide time, eased.
    void settle(engine::Sprite* sprite, engine::Vec2 at, bool grown);
    // The middle page back to the centre, its neighbour to the side it came from.
    void settleBack();
    // Arrow animation: `step` -1 to the previous mode, +1 to the next.
    void scrollBy(int step);

    engine::Sprite* firstSprite = nullptr;   // one of the two illustrations
    engine::Sprite* secondSprite = nullptr;  // the other
    int firstMode = 1;                       // what the first sprite shows
    int secondMode = 2;                      // what the second sprite shows
    int firstTag = 1;                        // the first sprite's child tag
    int secondTag = 2;                       // the second sprite's child tag
    engine::Vec2 centre;                     // where the middle page rests
    float sideOffset = 0;                    // the neighbour's distance from the centre
    float switchThreshold = 0;               // drag off the centre that changes the mode
    float tapTolerance = 0;                  // largest total motion of a tap
    int middleTag = 1;                       // tag of the sprite now in the middle
    float slideTime = 0.5f;                  // length of every settling animation
    bool tapped = false;                     // the last drag was a tap on the middle page
    bool beganOnPage = false;                // the current touch began on the middle page
    float radius = 0;                        // a touch this near the middle page is on it
};
