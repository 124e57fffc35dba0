/*
 * Shows a ring of three pictures with two sprites that swap roles: middleTag names the one in the
 * middle, and changing it turns the neighbour into the page. createPage has to come first, since
 * drags and arrows do nothing without sprites. A drag runs through beganAction, moveAction for the
 * motion, then endAction or cancelAction, while the arrows go through scrollBy. A page change by
 * either route moves middleTag as soon as the slide starts, so getNowPage gives the new mode while
 * the sprites are still moving.
 */
#include "menus/MyPage.h"

#include <cmath>

#include "app/AssetCatalog.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"

namespace {

// Brings a step off either end back into the ring: 4 gives 1 and 0 gives 3. It is no modulo, as 5
// also gives 1, so step by one mode at a time.
int wrapMode(int mode) {
    if (mode > 3) return 1;
    if (mode < 1) return 3;
    return mode;
}

}  // namespace

std::shared_ptr<MyPage> MyPage::create() {
    auto page = std::make_shared<MyPage>();
    page->firstTag = 1;
    page->secondTag = 2;
    page->slideTime = 0.5f;
    return page;
}

void MyPage::createPage(int mode, engine::Vec2 pageCentre, float offset, float threshold,
                        float tolerance) {
    firstMode = wrapMode(mode);
    secondMode = wrapMode(firstMode + 1);
    auto first =
        engine::Sprite::createWithSpriteFrameName(AssetCatalog::kIllustrations[firstMode - 1]);
    auto second =
        engine::Sprite::createWithSpriteFrameName(AssetCatalog::kIllustrations[secondMode - 1]);
    // Either both sprites get set or neither does, which is why the other methods test firstSprite
    // alone.
    if (!first || !second) return;
    centre = pageCentre;
    sideOffset = offset;
    switchThreshold = threshold;
    tapTolerance = tolerance;
    first->setPosition(centre);
    second->setPosition(centre.x + sideOffset, centre.y);
    second->setScale(0.5f);
    second->setOpacity(0);
    middleTag = firstTag;
    firstSprite = addChild(std::move(first), 0, firstTag);
    secondSprite = addChild(std::move(second), 0, secondTag);
    // Taken now, at full size, and kept: getR follows the sprite's current scale and would shrink
    // along with it.
    radius = getR();
}

engine::Sprite* MyPage::middle() const {
    return middleTag == firstTag ? firstSprite : secondSprite;
}

engine::Sprite* MyPage::side() const {
    return middleTag == firstTag ? secondSprite : firstSprite;
}

engine::Sprite* MyPage::getMiddleSprite() const {
    return middle();
}

engine::Sprite* MyPage::getSideSprite() const {
    return side();
}

int MyPage::modeOf(const engine::Sprite* sprite) const {
    return sprite == firstSprite ? firstMode : secondMode;
}

int MyPage::getNowPage() const {
    return modeOf(middle());
}

float MyPage::getR() const {
    if (!firstSprite) return 0;
    return firstSprite->getBoundingBox().size.width * 0.5f;
}

void MyPage::showMode(engine::Sprite* sprite, int mode) {
    if (sprite == firstSprite)
        updateFirstTexture(mode);
    else
        updateSecondTexture(mode);
}

void MyPage::updateFirstTexture(int mode) {
    mode = wrapMode(mode);
    if (!firstSprite || mode == firstMode) return;
    // The mode changes only if the frame was set, so the number stays in step with the picture.
    if (firstSprite->setSpriteFrame(AssetCatalog::kIllustrations[mode - 1])) firstMode = mode;
}

void MyPage::updateSecondTexture(int mode) {
    mode = wrapMode(mode);
    if (!secondSprite || mode == secondMode) return;
    if (secondSprite->setSpriteFrame(AssetCatalog::kIllustrations[mode - 1])) secondMode = mode;
}

void MyPage::beganAction(engine::Vec2 touch) {
    if (!firstSprite) return;
    firstSprite->stopAllActions();
    secondSprite->stopAllActions();
    // The page may have been stopped in mid-slide, so the touch is measured against its present
    // position, not the centre.
    const engine::Vec2 at = middle()->getPosition();
    const float distance = std::hypot(touch.x - at.x, touch.y - at.y);
    beganOnPage = distance < radius || std::fabs(radius - distance) <= 1e-5f;
}

void MyPage::moveAction(float dx) {
    if (!firstSprite) return;
    updatePosition(dx);
    updateScaleAndOpacity(firstSprite);
    updateScaleAndOpacity(secondSprite);
}

void MyPage::updatePosition(float dx) {
    engine::Sprite* p = middle();
    engine::Sprite* s = side();
    const float x = p->getPositionX() + dx;
    if (x < centre.x - sideOffset)
        p->setPositionX(centre.x - sideOffset);
    else if (x > centre.x + sideOffset)
        p->setPositionX(centre.x + sideOffset);
    else
        p->setPositionX(x);
    // The neighbour is whichever mode the drag uncovers.
    if (p->getPositionX() >= centre.x) {
        // The sprites stay exactly one side offset apart. With centre 300 and offset 200, a page
        // dragged to 340 puts the previous mode at 140.
        s->setPositionX(p->getPositionX() - sideOffset);
        showMode(s, modeOf(p) - 1);
    } else {
        s->setPositionX(p->getPositionX() + sideOffset);
        showMode(s, modeOf(p) + 1);
    }
}

void MyPage::updateScaleAndOpacity(engine::Sprite* sprite) {
    const float d = std::fabs(sprite->getPositionX() - centre.x);
    // Beyond the offset the opacity would fall below zero, which the cast to uint8_t cannot hold;
    // a zero offset would divide by zero.
    if (d > sideOffset || sideOffset <= 0) return;
    // Halfway out, 127.5 is cut to opacity 127 and the scale is 0.75.
    sprite->setOpacity(static_cast<uint8_t>(255.0f - d * 255.0f / sideOffset));
    sprite->setScale(1.0f - 0.5f * d / sideOffset);
}

void MyPage::settle(engine::Sprite* sprite, engine::Vec2 at, bool grown) {
    std::shared_ptr<engine::FiniteTimeAction> fade =
        grown ? std::shared_ptr<engine::FiniteTimeAction>(engine::FadeIn::create(slideTime))
              : std::shared_ptr<engine::FiniteTimeAction>(engine::FadeOut::create(slideTime));
    sprite->runAction(engine::EaseExponentialOut::create(
        engine::Spawn::create(engine::MoveTo::create(slideTime, at),
                              engine::ScaleTo::create(slideTime, grown ? 1.0f : 0.5f), fade)));
}

bool MyPage::endAction(float totalDx) {
    tapped = false;
    if (!firstSprite) return false;
    // Both conditions count: a short motion that began off the page goes on to the threshold test.
    if (std::fabs(totalDx) <= tapTolerance && beganOnPage) {
        tapped = true;
        return false;
    }
    engine::Sprite* p = middle();
    engine::Sprite* s = side();
    const float x = p->getPositionX();
    const engine::Vec2 left{centre.x - sideOffset, centre.y};
    const engine::Vec2 right{centre.x + sideOffset, centre.y};
    // A page exactly at the threshold still settles back.
    if (x < centre.x - switchThreshold || x > centre.x + switchThreshold) {
        settle(p, x < centre.x ? left : right, false);
        settle(s, centre, true);
        middleTag = s->getTag();
        return true;
    }
    settleBack();
    return false;
}

void MyPage::cancelAction() {
    tapped = false;
    if (!firstSprite) return;
    settleBack();
}

void MyPage::settleBack() {
    engine::Sprite* p = middle();
    // Uses the same >= test as updatePosition, so the neighbour retreats to the side where the
    // drag put it.
    const bool fromLeft = p->getPositionX() >= centre.x;
    settle(p, centre, true);
    settle(side(), {centre.x + (fromLeft ? -sideOffset : sideOffset), centre.y}, false);
}

void MyPage::scrollBy(int step) {
    if (!firstSprite) return;
    firstSprite->stopAllActions();
    secondSprite->stopAllActions();
    engine::Sprite* p = middle();
    engine::Sprite* s = side();
    // The previous mode comes in from the left and pushes the page right; the next from the
    // right.
    const engine::Vec2 from{centre.x + step * sideOffset, centre.y};
    const engine::Vec2 to{centre.x - step * sideOffset, centre.y};
    // An arrow can interrupt a slide, so both sprites are first put in their resting state. For
    // step 1, centre 300 and offset 200, the neighbour starts at 500 and the page leaves for 100.
    p->setPosition(centre);
    p->setScale(1.0f);
    p->setOpacity(255);
    s->setPosition(from);
    s->setScale(0.5f);
    s->setOpacity(0);
    showMode(s, modeOf(p) + step);
    settle(p, to, false);
    settle(s, centre, true);
    // Comes last, because middle() and side() swap their answers from here on.
    middleTag = s->getTag();
}

void MyPage::scrollLeft() {
    scrollBy(-1);
}

void MyPage::scrollRight() {
    scrollBy(1);
}
