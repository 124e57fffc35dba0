/*
 * Puts three bar sprites on a button and animates them between a stack and a cross. No state is
 * kept here: the caller holds the array from addBars and the distance from barOffset and hands
 * both to each morph. The distance has to be measured before the first morph, because the morphs
 * move the bars. Their moves are relative, so the way back needs the same offset as the way out.
 */
#include "dialogs/CloseIcon.h"

#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace {

constexpr float kStep = 0.25f;  // seconds per step of the morph

// Moves by `dy` while turning to `first`, then turns on to `second`.
void turnBar(engine::Sprite* bar, float dy, float first, float second) {
    if (!bar) return;
    // The move and the first turn share one 0.25 s step and the second turn takes another, 0.5 s
    // in all.
    bar->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::Spawn::create(engine::MoveBy::create(kStep, {0.0f, dy}),
                                                          engine::RotateTo::create(kStep, first))),
        engine::EaseSineOut::create(engine::RotateTo::create(kStep, second))));
}

}  // namespace

std::array<engine::Sprite*, 3> CloseIcon::addBars(engine::Node* button) {
    std::array<engine::Sprite*, 3> bars{};
    if (!button) return bars;
    const engine::Size s = button->getContentSize();
    const float heights[3] = {0.635f, 0.5f, 0.365f};
    for (int i = 0; i < 3; ++i) {
        bars[i] = button->addChild(engine::Sprite::createWithSpriteFrameName("set_btn_bar.png"));
        if (bars[i]) bars[i]->setPosition(0.5f * s.width, heights[i] * s.height);
    }
    return bars;
}

// On a button 100 high this gives 63.5 - 50 = 13.5. The bottom bar lies equally far below the
// middle, so one number serves both outer bars.
float CloseIcon::barOffset(const std::array<engine::Sprite*, 3>& bars) {
    if (!bars[0] || !bars[1]) return 0.0f;
    return bars[0]->getPositionY() - bars[1]->getPositionY();
}

// Both outer bars end at the middle bar's height: on a button 100 high, 63.5 - 13.5 and 36.5 +
// 13.5 are both 50. Turning to 65° and back to 48° makes the cross overshoot and settle.
void CloseIcon::morphToCross(const std::array<engine::Sprite*, 3>& bars, float offset) {
    turnBar(bars[0], -offset, 65.0f, 48.0f);
    if (bars[1]) bars[1]->runAction(engine::EaseSineOut::create(engine::FadeOut::create(kStep)));
    turnBar(bars[2], offset, -65.0f, -48.0f);
}

void CloseIcon::morphToBars(const std::array<engine::Sprite*, 3>& bars, float offset) {
    turnBar(bars[0], offset, -12.0f, 0.0f);
    if (bars[1]) bars[1]->runAction(engine::EaseSineOut::create(engine::FadeIn::create(kStep)));
    turnBar(bars[2], -offset, 12.0f, 0.0f);
}
